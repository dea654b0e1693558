#pragma once

// What one run of a program is on POSIX, for the runner's shared part
// (modules/runner.cpp) and its POSIX part (runner_posix.cpp).
#include "modules/runner.h"

#include <sys/types.h>
#include <unistd.h>

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

struct CProgramRun::Impl
{
    OutputSink sink;
    RunOutcome outcome;
    pid_t pid = 0;
    Descriptor output;
    Descriptor exitNotice;
    bool running = false;   // started, and not yet ended and reaped

    void Start(const wxString& program, const std::vector<wxString>& arguments);
    // Ends the run's group and reaps the run; `timedOut` where the deadline did.
    void Finish(bool timedOut);
};
