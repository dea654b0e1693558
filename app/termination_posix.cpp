#include "app/termination.h"

#include "common/exit_cleanup_posix.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace
{
extern "C" void OnTerminationSignal(int)
{
    EndHelperNow();
}

bool IsIgnored(int sig)
{
    struct sigaction current{};
    return sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void SetDisposition(int sig, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}
}

void InstallTerminationHandling()
{
    // With SIGCHLD ignored the kernel reaps the module before it can be
    // waited for, and its exit status is lost.
    SetDisposition(SIGCHLD, SIG_DFL);
    // A closed pipe on our own output must not end the helper; the children
    // get the default back when they start.
    SetDisposition(SIGPIPE, SIG_IGN);

    sigset_t relied{};
    sigemptyset(&relied);
    sigaddset(&relied, SIGCHLD);
    for (int sig : kTerminationSignals)
    {
        // SIGTERM always ends the helper; the others only where the starter
        // has not chosen to ignore them.
        if (sig == SIGTERM || !IsIgnored(sig))
            SetDisposition(sig, OnTerminationSignal);
        sigaddset(&relied, sig);
    }
    sigprocmask(SIG_UNBLOCK, &relied, nullptr);
}

void EndHelperNow()
{
    CleanUpForExit();
    _exit(255);
}
