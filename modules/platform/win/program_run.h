#pragma once

// What one run of a program is on Windows, for the runner's shared part
// (modules/runner.cpp) and its Windows part (runner_win.cpp).
#include "modules/runner.h"

#include <windows.h>

class Handle
{
public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }
    HANDLE* out() { return &m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void Reset(HANDLE handle)
    {
        Close();
        m_handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }
    void Close()
    {
        if (m_handle)
            CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle;
};

struct CProgramRun::Impl
{
    OutputSink sink;
    RunOutcome outcome;
    Handle process;
    Handle output;
    Handle job;
    bool running = false;   // started, and not yet ended

    void Start(const wxString& program, const std::vector<wxString>& arguments);
    // Ends the run's job and reads its exit code; `timedOut` where the deadline did.
    void Finish(bool timedOut);
};
