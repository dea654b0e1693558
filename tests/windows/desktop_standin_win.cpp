// Stands in for the product's desktop application on Windows: appends its
// command line, working directory and whether it has a console window to
// <self>.runs, tab-separated, then ends.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
std::string Utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}
}

int main()
{
    wchar_t self[32768];
    const DWORD length = GetModuleFileNameW(nullptr, self, 32768);
    std::ofstream(std::filesystem::path(std::wstring(self, length) + L".runs"), std::ios::app | std::ios::binary)
        << Utf8(GetCommandLineW()) << "\t" << Utf8(std::filesystem::current_path().wstring()) << "\t"
        << "console_window=" << (GetConsoleWindow() != nullptr ? "yes" : "no") << "\n";
    return 0;
}
