// Windows:
// - each module started with CreateProcessW in a job that ends with its last
//   handle, its console hidden, the null device for input and error output;
// - the output of every run read as it comes until each has exited or the
//   deadline passes, then each whole job ended;
// - the thread's messages dispatched while it waits, so that the end of a
//   session or a broadcast is answered while the module runs.
// Left to the OS: ending the job with the helper.
#include "modules/runner.h"

#include "modules/platform/win/program_run.h"

#include <windows.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace
{

// The program's path in double quotes, then the arguments, as the product's
// modules expect their command line.
std::wstring CommandLine(const wxString& program, const std::vector<wxString>& arguments)
{
    std::wstring line = L"\"" + program.ToStdWstring() + L"\"";
    for (const wxString& argument : arguments)
        line += L" " + argument.ToStdWstring();
    return line;
}

// Reads what the pipe holds now, but no more than a few pieces, so that a
// program that writes without pause still meets its deadline; false once the
// output has ended.
bool ReadAvailable(HANDLE pipe, const OutputSink& sink)
{
    std::array<char, 65536> buffer;
    for (int pieces = 0; pieces < 16; ++pieces)
    {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
            return false;
        if (available == 0)
            return true;
        DWORD count = 0;
        const DWORD wanted = available < buffer.size() ? available : static_cast<DWORD>(buffer.size());
        if (!ReadFile(pipe, buffer.data(), wanted, &count, nullptr) || count == 0)
            return false;
        sink(buffer.data(), count);
    }
    return true;
}

// Waits for any of `processes` for at most `milliseconds`, dispatching the
// thread's messages as they come.
void WaitDispatchingMessages(const std::vector<HANDLE>& processes, DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    const DWORD count = static_cast<DWORD>(processes.size());
    for (;;)
    {
        const ULONGLONG now = GetTickCount64();
        const DWORD wait = now >= end ? 0 : static_cast<DWORD>(end - now);
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(count, processes.data(), wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken != WAIT_OBJECT_0 + count)
            return;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

DWORD MillisecondsUntil(RunClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - RunClock::now());
    return left.count() <= 0 ? 0 : static_cast<DWORD>(left.count());
}
}


void CProgramRun::Impl::Start(const wxString& program, const std::vector<wxString>& arguments)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle writeEnd;
    if (!CreatePipe(output.out(), writeEnd.out(), &inheritable, 0))
    {
        outcome.startError = static_cast<int>(GetLastError());
        return;
    }
    SetHandleInformation(output.get(), HANDLE_FLAG_INHERIT, 0);
    Handle nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inheritable, OPEN_EXISTING, 0, nullptr));

    // Only the standard handles reach the module, whatever else is inheritable.
    std::array<HANDLE, 2> inherited{writeEnd.get(), nul.get()};
    SIZE_T attributeSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
    std::string attributeStorage(attributeSize, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeStorage.data());
    const bool haveList = InitializeProcThreadAttributeList(attributes, 1, 0, &attributeSize) &&
                          UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                    inherited.data(), nul ? sizeof(HANDLE) * 2 : sizeof(HANDLE),
                                                    nullptr, nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.StartupInfo.wShowWindow = SW_HIDE;
    startup.StartupInfo.hStdInput = nul.get();
    startup.StartupInfo.hStdOutput = writeEnd.get();
    startup.StartupInfo.hStdError = nul.get();
    startup.lpAttributeList = haveList ? attributes : nullptr;

    // A job holds the module and all it starts, so that a hung module ends
    // with everything it left running.
    job.Reset(CreateJobObjectW(nullptr, nullptr));
    if (job)
    {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
        limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limit, sizeof(limit));
    }

    std::wstring commandLine = CommandLine(program, arguments);
    PROCESS_INFORMATION created{};
    const DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | (haveList ? EXTENDED_STARTUPINFO_PRESENT : 0);
    const BOOL ok = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                   nullptr, &startup.StartupInfo, &created);
    if (haveList)
        DeleteProcThreadAttributeList(attributes);
    writeEnd.Close();
    if (!ok)
    {
        outcome.startError = static_cast<int>(GetLastError());
        output.Close();
        return;
    }
    outcome.started = true;
    running = true;
    process.Reset(created.hProcess);
    if (job)
        AssignProcessToJobObject(job.get(), process.get());
    ResumeThread(created.hThread);
    CloseHandle(created.hThread);
}

void CProgramRun::Impl::Finish(bool timedOut)
{
    if (!running)
        return;
    running = false;
    outcome.timedOut = timedOut;
    if (job)
        TerminateJobObject(job.get(), 1);
    else if (timedOut)
        TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 0;
    if (!timedOut && GetExitCodeProcess(process.get(), &exitCode))
        outcome.exitedWithMinusOne = exitCode == 0xFFFFFFFFu;
    output.Close();
}

void WaitForRuns(const std::vector<CProgramRun*>& runs, RunClock::time_point deadline)
{
    for (;;)
    {
        std::vector<CProgramRun::Impl*> active;
        bool outputOpen = false;
        for (CProgramRun* run : runs)
        {
            CProgramRun::Impl& impl = *run->m_impl;
            if (!impl.running)
                continue;
            const bool exited = WaitForSingleObject(impl.process.get(), 0) == WAIT_OBJECT_0;
            if (impl.output && !ReadAvailable(impl.output.get(), impl.sink))
                impl.output.Close();
            if (exited)
            {
                impl.Finish(false);
                continue;
            }
            active.push_back(&impl);
            outputOpen = outputOpen || static_cast<bool>(impl.output);
        }
        if (active.empty())
            return;
        const DWORD left = MillisecondsUntil(deadline);
        if (left == 0)
        {
            for (CProgramRun::Impl* impl : active)
                impl->Finish(true);
            return;
        }
        // Anonymous pipes cannot be waited on: look again every few
        // milliseconds while output may come, else wait for an exit alone.
        // Messages are dispatched in between, so that a log-off or a
        // broadcast reaches the helper while the modules run.
        std::vector<HANDLE> processes;
        for (CProgramRun::Impl* impl : active)
            processes.push_back(impl->process.get());
        WaitDispatchingMessages(processes, outputOpen ? (left < 5 ? left : 5) : left);
    }
}
