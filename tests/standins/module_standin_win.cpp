// Stands in for the product's command-line module on Windows. Beside itself
// it reads <self>.out (the bytes to print; by default a version line ended
// by CR LF, as Windows programs end lines) and <self>.cfg (sleep_ms, before
// it prints; after_ms, after it has printed; exit),
// and appends its command line, working directory and whether it has a
// console window to <self>.runs.
#include "utf8_win.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace
{
std::filesystem::path Self()
{
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    return std::filesystem::path(std::wstring(path, length));
}
}

int main()
{
    const std::filesystem::path self = Self();
    const auto beside = [&](const wchar_t* suffix) { return std::filesystem::path(self.wstring() + suffix); };

    std::map<std::string, long> config;
    std::ifstream cfg(beside(L".cfg"));
    for (std::string line; std::getline(cfg, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            config[line.substr(0, equals)] = std::stol(line.substr(equals + 1));

    std::ofstream(beside(L".runs"), std::ios::app | std::ios::binary)
        << Utf8(GetCommandLineW()) << "\t" << Utf8(std::filesystem::current_path().wstring()) << "\t"
        << "console_window=" << (GetConsoleWindow() != nullptr ? "yes" : "no") << "\n";

    std::string output = "Merrow Quillmark Server 14.2.0.1187 (x64)\r\n";
    if (std::ifstream in{beside(L".out"), std::ios::binary})
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (config["sleep_ms"] > 0)
        Sleep(static_cast<DWORD>(config["sleep_ms"]));
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), output.data(), static_cast<DWORD>(output.size()), &written,
              nullptr);
    if (config["after_ms"] > 0)
        Sleep(static_cast<DWORD>(config["after_ms"]));
    return static_cast<int>(config["exit"]);
}
