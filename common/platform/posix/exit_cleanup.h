#pragma once

#include "common/platform/posix/ending_signals.h"

#include <csignal>
#include <sys/types.h>

// What must not outlive the helper however it ends: the modules' process
// groups and the guard's lock files. They are kept where a signal handler can
// reach them; every function here is async-signal-safe.

// The signals of a crash: cleaned up after, then raised again.
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Starts the reaper: a small process of its own that ends the modules' groups
// should the helper die without a chance to do it (SIGKILL, the OOM killer).
// It learns each group through a pipe and acts when the pipe closes. Called
// once, early, while the helper has no threads.
void StartModuleReaper();

// Up to kMaxModuleGroups module runs at a time. False where that many are
// remembered already: such a group must not be left running.
inline constexpr int kMaxModuleGroups = 4;
bool RememberModuleGroup(pid_t group);
void ForgetModuleGroup(pid_t group);

// Up to kMaxLockFiles at a time; `path` must stay valid until ForgetLockFile.
inline constexpr int kMaxLockFiles = 4;
void RememberLockFile(int fd, const char* path);
void ForgetLockFile(int fd);

// Whether `path` names the open file `fd` (and not a link to it).
bool IsSameFile(int fd, const char* path);

// Removes `path` only while it still names the open file `fd`: a file put
// there by anyone else is left alone.
void RemoveLockFileIfOurs(int fd, const char* path);

// Ends the remembered module groups and removes the remembered lock files,
// once: a caller on another thread while that is under way returns only when
// it is done, so that whichever caller then ends the process leaves nothing
// behind. The ending signals are held on the calling thread meanwhile, so
// that none can cut it short there. A caller on the thread that is cleaning
// up (a crash inside the clean-up) returns at once.
void CleanUpForExit();
