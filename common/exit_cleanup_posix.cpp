/*
 * Holds the module's process group and the guard's lock file in lock-free atomics, where a signal
 * handler can read them at any moment. The Remember and Forget functions set and clear them.
 * CleanUpForExit kills the group first, then removes the file if it is still the one locked.
 */
#include "common/exit_cleanup_posix.h"

#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::atomic<pid_t> gModuleGroup{0};
std::atomic<int> gLockFd{-1};
std::atomic<const char*> gLockPath{nullptr};

static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<const char*>::is_always_lock_free,
              "signal handlers may only touch lock-free atomics");
}

void RememberModuleGroup(pid_t group)
{
    gModuleGroup.store(group);
}

void ForgetModuleGroup()
{
    gModuleGroup.store(0);
}

void RememberLockFile(int fd, const char* path)
{
    // Path before descriptor: a signal between the two stores finds -1 and removes nothing.
    gLockPath.store(path);
    gLockFd.store(fd);
}

void ForgetLockFile()
{
    gLockFd.store(-1);
    gLockPath.store(nullptr);
}

bool IsSameFile(int fd, const char* path)
{
    struct stat opened{}, named{};
    return fd >= 0 && path && fstat(fd, &opened) == 0 && lstat(path, &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void RemoveLockFileIfOurs(int fd, const char* path)
{
    if (IsSameFile(fd, path))
        unlink(path);
}

void CleanUpForExit()
{
    // The exchange lets only one call kill the group; 0 is skipped because kill(0) would hit the
    // helper's own group.
    const pid_t group = gModuleGroup.exchange(0);
    if (group > 0)
        kill(-group, SIGKILL);
    const int fd = gLockFd.exchange(-1);
    RemoveLockFileIfOurs(fd, gLockPath.load());
}
