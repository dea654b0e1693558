#pragma once

#include <csignal>
#include <sys/types.h>
#include <vector>

// What must not outlive the helper however it ends: the module's process
// group and the guard's lock files. They are kept where a signal handler can
// reach them; every function here is async-signal-safe.

// The signals whose default action ends the process and that the helper
// handles as an ordinary end, the real-time ones included (their range is
// known only at run time). SIGPIPE is not among them: the helper ignores it.
std::vector<int> TerminationSignals();
// The signals of a crash: cleaned up after, then raised again.
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Starts the reaper: a small process of its own that ends the module's group
// should the helper die without a chance to do it (SIGKILL, the OOM killer).
// It learns each group through a pipe and acts when the pipe closes. Called
// once, early, while the helper has no threads.
void StartModuleReaper();

void RememberModuleGroup(pid_t group);
void ForgetModuleGroup();

// Up to kMaxLockFiles at a time; `path` must stay valid until ForgetLockFile.
inline constexpr int kMaxLockFiles = 4;
void RememberLockFile(int fd, const char* path);
void ForgetLockFile(int fd);

// Whether `path` names the open file `fd` (and not a link to it).
bool IsSameFile(int fd, const char* path);

// Removes `path` only while it still names the open file `fd`: a file put
// there by anyone else is left alone.
void RemoveLockFileIfOurs(int fd, const char* path);

// Ends the remembered module group and removes the remembered lock files.
void CleanUpForExit();
