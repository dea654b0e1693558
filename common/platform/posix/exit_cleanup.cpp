// Linux:
// - the module groups and lock files in lock-free slots that a signal handler
//   may read;
// - the reaper, a forked process named quillmark-reap (prctl), told each
//   group through a pipe, that ends the groups when the pipe closes;
// - one clean-up per process: a second caller waits for the first, and the
//   ending signals are held on the cleaning thread until it is done.
// Left to the OS: closing the reaper's pipe when the helper dies.
#include "common/platform/posix/exit_cleanup.h"

#include "common/platform/posix/child_start.h"
#include "common/platform/posix/ending_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace
{
std::atomic<pid_t> gModuleGroups[kMaxModuleGroups];
std::atomic<int> gReaperPipe{-1};
// The thread that cleans up, and whether it has finished.
std::atomic<long> gCleaningThread{0};
std::atomic<bool> gCleanedUp{false};

struct LockSlot
{
    std::atomic<int> fd{-1};
    std::atomic<const char*> path{nullptr};
};
LockSlot gLocks[kMaxLockFiles];

static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<long>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<const char*>::is_always_lock_free,
              "signal handlers may only touch lock-free atomics");

// What the reaper is told: the group now in one slot (0 for none).
struct ReaperNotice
{
    int slot;
    pid_t group;
};

void TellReaper(int slot, pid_t group)
{
    const int pipe = gReaperPipe.load();
    if (pipe < 0)
        return;
    const ReaperNotice notice{slot, group};
    // Far below PIPE_BUF: written whole or not at all.
    while (write(pipe, &notice, sizeof notice) < 0 && errno == EINTR)
    {
    }
}

[[noreturn]] void RunReaper(int pipe)
{
    // Signals meant for the helper or its terminal's job (Ctrl+C, a hang-up)
    // must not take the reaper before the helper is gone.
    SetEverySignal(SIG_IGN);
    prctl(PR_SET_NAME, "quillmark-reap", 0, 0, 0);
    // Nothing of the helper's is kept open: a reader of its output sees the
    // end when the helper ends.
    constexpr int kPipe = STDERR_FILENO + 1;
    if (pipe != kPipe)
    {
        dup2(pipe, kPipe);
        close(pipe);
    }
    UseNullStandardStreams();
    CloseDescriptorsFrom(kPipe + 1);
    pipe = kPipe;

    pid_t groups[kMaxModuleGroups] = {};
    for (;;)
    {
        ReaperNotice told{};
        const ssize_t count = read(pipe, &told, sizeof told);
        if (count == sizeof told && told.slot >= 0 && told.slot < kMaxModuleGroups)
            groups[told.slot] = told.group;
        else if (!(count < 0 && errno == EINTR))
            break;
    }
    for (pid_t group : groups)
        if (group > 0)
            kill(-group, SIGKILL);
    _exit(0);
}
}

void StartModuleReaper()
{
    int ends[2];
    if (gReaperPipe.load() >= 0 || pipe2(ends, O_CLOEXEC) != 0)
        return;
    CEndingSignalsHeld held;
    const pid_t reaper = fork();
    if (reaper == 0)
    {
        close(ends[1]);
        RunReaper(ends[0]);
    }
    held.Release();
    close(ends[0]);
    if (reaper < 0)
    {
        close(ends[1]);
        return;
    }
    gReaperPipe.store(ends[1]);
}

bool RememberModuleGroup(pid_t group)
{
    for (int slot = 0; slot < kMaxModuleGroups; ++slot)
    {
        pid_t free = 0;
        if (gModuleGroups[slot].compare_exchange_strong(free, group))
        {
            TellReaper(slot, group);
            return true;
        }
    }
    return false;
}

void ForgetModuleGroup(pid_t group)
{
    for (int slot = 0; slot < kMaxModuleGroups; ++slot)
    {
        pid_t expected = group;
        if (group > 0 && gModuleGroups[slot].compare_exchange_strong(expected, 0))
            TellReaper(slot, 0);
    }
}

void RememberLockFile(int fd, const char* path)
{
    for (LockSlot& slot : gLocks)
    {
        int free = -1;
        if (slot.fd.load() == -1 && slot.fd.compare_exchange_strong(free, -2))
        {
            slot.path.store(path);
            slot.fd.store(fd);
            return;
        }
    }
}

void ForgetLockFile(int fd)
{
    for (LockSlot& slot : gLocks)
    {
        int expected = fd;
        if (fd >= 0 && slot.fd.compare_exchange_strong(expected, -2))
        {
            slot.path.store(nullptr);
            slot.fd.store(-1);
        }
    }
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

namespace
{
void CleanUpOnce()
{
    const long self = syscall(SYS_gettid);
    long nobody = 0;
    if (!gCleaningThread.compare_exchange_strong(nobody, self))
    {
        if (nobody == self)
            return;
        const timespec pause{0, 1000000};
        while (!gCleanedUp.load())
            nanosleep(&pause, nullptr);
        return;
    }
    for (int slot = 0; slot < kMaxModuleGroups; ++slot)
    {
        const pid_t group = gModuleGroups[slot].exchange(0);
        if (group > 0)
        {
            kill(-group, SIGKILL);
            TellReaper(slot, 0);
        }
    }
    for (LockSlot& slot : gLocks)
    {
        // A slot being filled on another thread is given a moment to be
        // filled; one being emptied there holds a file already removed.
        const timespec pause{0, 1000000};
        for (int waited = 0; slot.fd.load() == -2 && waited < 50; ++waited)
            nanosleep(&pause, nullptr);
        const int fd = slot.fd.exchange(-1);
        if (fd >= 0)
            RemoveLockFileIfOurs(fd, slot.path.load());
    }
    gCleanedUp.store(true);
}
}

void CleanUpForExit()
{
    // An ending signal taken on this thread while a slot is still to be done
    // (an unlink is slow on a network home) would enter again, find its own
    // thread cleaning up and end the process with that slot left: the ending
    // signals wait until every slot is done, whoever called.
    sigset_t ending, previous;
    TerminationSignalSet(ending);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    CleanUpOnce();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}
