// Linux:
// - standard handles left closed by the starter are opened on /dev/null;
// - SIGCHLD back to its default (the module's exit status must not be lost),
//   SIGPIPE ignored (children get the default back);
// - an exit by a library before the helper's own end ends it as a signal does;
// - every signal whose default action ends the process (HUP, INT, QUIT,
//   TERM, USR1, USR2, ALRM, VTALRM, PROF, XCPU, XFSZ, IO, PWR, STKFLT and the
//   real-time ones) ends the helper with 255 after the clean-up; one the
//   starter ignored stays ignored (nohup, a background job), but SIGTERM;
// - crash signals (SEGV, BUS, FPE, ILL, ABRT, TRAP, SYS) clean up, then the
//   signal is raised again with the disposition found, so a crash stays a
//   crash for the sanitizers, a debugger or the core dump;
// - the module reaper is started, for SIGKILL, which no handler sees;
// - trace lines written to stderr only where they fit at once.
// Left to the OS: the guard's locks (the kernel drops them with the
// process) and SIGKILL and SIGSTOP, which cannot be handled.
#include "app/process_lifetime.h"

#include "common/platform/posix/exit_cleanup.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

namespace
{
struct sigaction gCrashDefaults[NSIG];

extern "C" void OnTerminationSignal(int)
{
    EndHelperNow();
}

volatile sig_atomic_t gOrdinaryEnd = 0;

// A library that exits on its own (GTK's handler of a display lost while it
// opens it exits with 1) ends the helper as every run ends.
extern "C" void OnExit()
{
    if (!gOrdinaryEnd)
        EndHelperNow();
}

extern "C" void OnCrashSignal(int sig)
{
    CleanUpForExit();
    sigaction(sig, &gCrashDefaults[sig], nullptr);
    raise(sig);
}

bool IsIgnored(int sig)
{
    struct sigaction current{};
    return sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// While a handler runs, every ending signal waits: a burst of them (a
// session manager's TERM then HUP) is one clean-up, not one cut short by the
// next.
void SetDisposition(int sig, void (*handler)(int), int flags = SA_RESTART)
{
    struct sigaction action{};
    action.sa_handler = handler;
    TerminationSignalSet(action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

void OpenClosedStandardHandles()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number is `fd` itself: the lower ones are open.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
        {
            dup2(opened, fd);
            close(opened);
        }
    }
}
}

void PrepareProcess()
{
    OpenClosedStandardHandles();

    // With SIGCHLD ignored the kernel reaps the module before it can be
    // waited for, and its exit status is lost.
    SetDisposition(SIGCHLD, SIG_DFL);
    // A closed pipe on our own output must not end the helper; the children
    // get the default back when they start.
    SetDisposition(SIGPIPE, SIG_IGN);

    sigset_t relied{};
    sigemptyset(&relied);
    sigaddset(&relied, SIGCHLD);
    for (int sig : TerminationSignals())
    {
        if (sig == SIGTERM || !IsIgnored(sig))
            SetDisposition(sig, OnTerminationSignal);
        sigaddset(&relied, sig);
    }
    for (int sig : kCrashSignals)
    {
        // Whatever was there (a sanitizer's handler, the default) takes the
        // signal again once the helper has cleaned up.
        sigaction(sig, nullptr, &gCrashDefaults[sig]);
        SetDisposition(sig, OnCrashSignal, SA_RESETHAND | SA_NODEFER);
        sigaddset(&relied, sig);
    }
    sigprocmask(SIG_UNBLOCK, &relied, nullptr);

    StartModuleReaper();
    std::atexit(OnExit);
}

void MarkOrdinaryEnd()
{
    gOrdinaryEnd = 1;
}

void EndHelperNow()
{
    CleanUpForExit();
    _exit(255);
}

void WriteTraceLine(const char* line, std::size_t size)
{
    // A pipe that polls writable takes PIPE_BUF bytes at once, whole.
    pollfd output{STDERR_FILENO, POLLOUT, 0};
    if (size > PIPE_BUF || poll(&output, 1, 0) != 1 || !(output.revents & POLLOUT))
        return;
    while (write(STDERR_FILENO, line, size) < 0 && errno == EINTR)
    {
    }
}
