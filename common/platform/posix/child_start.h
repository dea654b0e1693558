#pragma once

#include <csignal>

// What every process the helper forks needs before it runs code of its own,
// in one place for the launcher and the module reaper. Every function here is
// async-signal-safe, as code between fork and exec must be.

// Standard input, output and error on the null device, so that a reader of
// the helper's output never waits for a child, nor a child dies writing to a
// pipe that no one reads any more.
void UseNullStandardStreams();

// Closes every descriptor from `lowest` up, however high the limit is.
void CloseDescriptorsFrom(int lowest);

// Every signal that can be handled gets `disposition` (SIG_DFL or SIG_IGN),
// so that no handler of the helper's runs in the child.
void SetEverySignal(void (*disposition)(int));
