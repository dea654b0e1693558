// Stands in for the product's desktop application on Windows: appends its
// command line, working directory and whether it has a console window to
// <self>.runs, tab-separated, then ends.
#include "utf8_win.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

int main()
{
    wchar_t self[32768];
    const DWORD length = GetModuleFileNameW(nullptr, self, 32768);
    std::ofstream(std::filesystem::path(std::wstring(self, length) + L".runs"), std::ios::app | std::ios::binary)
        << Utf8(GetCommandLineW()) << "\t" << Utf8(std::filesystem::current_path().wstring()) << "\t"
        << "console_window=" << (GetConsoleWindow() != nullptr ? "yes" : "no") << "\n";
    return 0;
}
