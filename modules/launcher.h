#pragma once

#include <wx/string.h>

// Starts the desktop application in its server-overview mode and returns at
// once. The application lives on by itself; a failed start is silent.
void LaunchServerUi(const wxString& installFolder);
