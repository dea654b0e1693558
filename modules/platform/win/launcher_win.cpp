// Windows:
// - the application started with CreateProcessA from its narrow command
//   line, converted to the ANSI code page exactly or not at all (a folder
//   with a character the code page cannot hold starts nothing);
// - no handles inherited, no console window, the helper's environment and
//   working folder; neither waited for nor kept.
// Left to Windows: finding the program (a failed start is silent).
#include "modules/launcher.h"

#include "common/trace.h"
#include "modules/launch_command.h"

#include <wx/log.h>

#include <windows.h>

#include <optional>
#include <string>

namespace
{
// Exact conversion only: a character that the ANSI code page has no exact
// equivalent for would start some other program, so it fails instead.
std::optional<std::string> ToAnsiExactly(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length,
                                         nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault)
        return std::nullopt;
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, ansi.data(), size,
                        nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;

    const int back = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), size, nullptr, 0);
    std::wstring roundTrip(static_cast<std::size_t>(back > 0 ? back : 0), L'\0');
    if (back <= 0 ||
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), size, roundTrip.data(), back) != back ||
        roundTrip != text)
        return std::nullopt;
    return ansi;
}
}

void LaunchServerUi(const wxString& installFolder)
{
    const std::optional<std::string> commandLine =
        ToAnsiExactly(ServerUiCommandLine(installFolder.ToStdWstring()));
    if (!commandLine)
    {
        wxLogTrace(kTraceMask, "launch: \"%s\" has no exact ANSI form", installFolder);
        return;
    }

    std::string writable = *commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const BOOL created = CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    wxLogTrace(kTraceMask, "launch: %s: %s", *commandLine,
               created ? wxString("started") : wxString::Format("error %lu", GetLastError()));
    if (created)
    {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}
