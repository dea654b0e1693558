#pragma once

#include <wx/string.h>

// The whole-line form of the helper's streaming CVersionLineScanner, the
// oracle its tests and fuzz targets hold it to (the helper itself never holds
// a whole line): the last ordinary space-separated word of the module's first line, followed
// by the " (x64)" marker for each "(x64)" after it; "INTERNAL" adds " [IB]"
// and ends the scan.
wxString ParseVersionLine(const wxString& line);
