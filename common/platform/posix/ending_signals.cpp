// Linux:
// - the ending signals with Linux's SIGSTKFLT and SIGPWR, and the real-time
//   range the C library reserves none of;
// - the ending signals held with pthread_sigmask (around a fork, a clean-up).
// Left to the OS: what each signal does by default.
#include "common/platform/posix/ending_signals.h"

#include <pthread.h>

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

CEndingSignalsHeld::CEndingSignalsHeld()
{
    sigset_t held;
    TerminationSignalSet(held);
    pthread_sigmask(SIG_BLOCK, &held, &m_previous);
}

CEndingSignalsHeld::~CEndingSignalsHeld()
{
    Release();
}

void CEndingSignalsHeld::Release()
{
    if (!m_released)
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    m_released = true;
}
