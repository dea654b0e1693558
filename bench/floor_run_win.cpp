// Windows: CreateProcess with an inherited pipe for its output, then
// WaitForSingleObject.
#include "bench/floor_run.h"

#include <windows.h>

std::string RunModuleOnce(const std::string& program)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        return {};
    // CreatePipe made both ends inheritable and the child inherits every such handle, so the read
    // end is taken out; only the write end is meant for it.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = nullptr;
    // The quotes keep a program path with spaces as one argument.
    std::string commandLine = "\"" + program + "\" --version";
    PROCESS_INFORMATION created{};
    const bool started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &created) != 0;
    // The child has its own copy by now. With this one left open, ReadFile would wait for ever
    // after the child's exit instead of failing and ending the loop.
    CloseHandle(writeEnd);
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (started && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    CloseHandle(readEnd);
    if (started)
    {
        WaitForSingleObject(created.hProcess, INFINITE);
        CloseHandle(created.hProcess);
        CloseHandle(created.hThread);
    }
    return output;
}
