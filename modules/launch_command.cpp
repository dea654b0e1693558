#include "modules/launch_command.h"

namespace
{
constexpr char kApplicationName[] = "Merrow Quillmark.exe";
constexpr char kServerUiMode[] = "showServerUI";
}

std::wstring ServerUiCommandLine(const std::wstring& installFolder)
{
    const std::string name = kApplicationName;
    const std::string mode = kServerUiMode;
    return L"\"" + installFolder + L"\\" + std::wstring(name.begin(), name.end()) + L"\" " +
           std::wstring(mode.begin(), mode.end());
}

std::vector<std::string> ServerUiArguments(const std::string& installFolder)
{
    return {installFolder + "/" + kApplicationName, kServerUiMode};
}
