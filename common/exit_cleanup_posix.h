#pragma once

#include <csignal>
#include <sys/types.h>

// What must not outlive the helper when it is ended at once, by a signal or a
// lost display: the module's process group and the guard's lock file. They are
// kept where a signal handler can reach them; every function here is
// async-signal-safe.

// The signals that end the helper at once, as an ordinary run ends.
inline constexpr int kTerminationSignals[] = {SIGHUP, SIGINT, SIGTERM};

void RememberModuleGroup(pid_t group);
void ForgetModuleGroup();

// `path` must stay valid until ForgetLockFile().
void RememberLockFile(int fd, const char* path);
void ForgetLockFile();

// Whether `path` names the open file `fd` (and not a link to it).
bool IsSameFile(int fd, const char* path);

// Removes `path` only while it still names the open file `fd`: a file put
// there by anyone else is left alone.
void RemoveLockFileIfOurs(int fd, const char* path);

// Ends the remembered module group and removes the remembered lock file.
void CleanUpForExit();
