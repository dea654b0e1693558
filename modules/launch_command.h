#pragma once

#include <string>
#include <vector>

// The desktop application lies directly in the installation folder. The
// separator is always appended, so a drive root gives a doubled one.

// Windows: the quoted program path, a space and the mode argument.
std::wstring ServerUiCommandLine(const std::wstring& installFolder);

// POSIX: the same program and argument as an argument vector.
std::vector<std::string> ServerUiArguments(const std::string& installFolder);
