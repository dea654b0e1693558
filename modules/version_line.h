#pragma once

#include <wx/string.h>

// The last ordinary space-separated word of the module's first line, followed
// by the " (x64)" marker for each "(x64)" after it; "INTERNAL" adds " [IB]"
// and ends the scan.
wxString ParseVersionLine(const wxString& line);
