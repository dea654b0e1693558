// Linux:
// - the ending signals with Linux's SIGSTKFLT and SIGPWR, and the real-time
//   range the C library reserves none of.
// Left to the OS: what each signal does by default.
#include "common/platform/posix/ending_signals.h"

#include <iterator>

namespace
{
// The real-time ones follow; their range is known only at run time.
constexpr int kFixedEndingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                                       SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
}

std::vector<int> TerminationSignals()
{
    std::vector<int> signals(std::begin(kFixedEndingSignals), std::end(kFixedEndingSignals));
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        signals.push_back(sig);
    return signals;
}

void TerminationSignalSet(sigset_t& set)
{
    sigemptyset(&set);
    for (int sig : kFixedEndingSignals)
        sigaddset(&set, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        sigaddset(&set, sig);
}
