#pragma once

#include <wx/chartype.h>

// The product's layout uses the platform's own separator; the file names
// ("cli", "Quillmark.exe", "Merrow Quillmark.exe") are the same everywhere.
#ifdef _WIN32
inline constexpr wxChar kPathSeparator = wxT('\\');
#else
inline constexpr wxChar kPathSeparator = wxT('/');
#endif
