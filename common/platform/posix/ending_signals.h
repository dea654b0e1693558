#pragma once

#include <csignal>
#include <vector>

// The signals whose default action ends the process and that the helper
// handles as an ordinary end, the real-time ones included (their range is
// known only at run time). SIGPIPE is not among them: the helper ignores it.
std::vector<int> TerminationSignals();

// The same signals as a set, `set` emptied first. Async-signal-safe.
void TerminationSignalSet(sigset_t& set);
