#pragma once

#include <csignal>
#include <vector>

// The signals whose default action ends the process and that the helper
// handles as an ordinary end, the real-time ones included (their range is
// known only at run time). SIGPIPE is not among them: the helper ignores it.
std::vector<int> TerminationSignals();

// The same signals as a set, `set` emptied first. Async-signal-safe.
void TerminationSignalSet(sigset_t& set);

// Holds back the signals that end the helper (and so run its clean-up) for
// its lifetime on this thread: a child forked meanwhile starts with them held
// too, and runs none of the helper's handlers before it has set its own.
class CEndingSignalsHeld
{
public:
    CEndingSignalsHeld();
    ~CEndingSignalsHeld();
    CEndingSignalsHeld(const CEndingSignalsHeld&) = delete;
    CEndingSignalsHeld& operator=(const CEndingSignalsHeld&) = delete;

    // In a child: the signal mask the thread had before.
    void Release();

private:
    sigset_t m_previous;
    bool m_released = false;
};
