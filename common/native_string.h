#pragma once

#include <string>

#include <wx/string.h>

// The string form the operating system's process services take: UTF-16 on
// Windows, the file-system bytes elsewhere.
#ifdef _WIN32
using NativeString = std::wstring;
inline NativeString ToNativeString(const wxString& text) { return text.ToStdWstring(); }
inline wxString FromNativeString(const NativeString& text) { return wxString(text); }
#else
using NativeString = std::string;
inline NativeString ToNativeString(const wxString& text)
{
    const wxCharBuffer bytes = text.fn_str();
    return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}
inline wxString FromNativeString(const NativeString& text)
{
    return wxString(text.c_str(), *wxConvFileName);
}
#endif
