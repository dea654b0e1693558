#include "common/platform/posix/exit_cleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
std::atomic<pid_t> gModuleGroup{0};
std::atomic<int> gReaperPipe{-1};

struct LockSlot
{
    std::atomic<int> fd{-1};
    std::atomic<const char*> path{nullptr};
};
LockSlot gLocks[kMaxLockFiles];

static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<const char*>::is_always_lock_free,
              "signal handlers may only touch lock-free atomics");

void TellReaper(pid_t group)
{
    const int pipe = gReaperPipe.load();
    if (pipe < 0)
        return;
    // Four bytes, far below PIPE_BUF: written whole or not at all.
    while (write(pipe, &group, sizeof group) < 0 && errno == EINTR)
    {
    }
}

[[noreturn]] void RunReaper(int pipe)
{
    // Signals meant for the helper or its terminal's job (Ctrl+C, a hang-up)
    // must not take the reaper before the helper is gone.
    for (int sig = 1; sig < NSIG; ++sig)
        signal(sig, SIG_IGN);
    prctl(PR_SET_NAME, "quillmark-reap", 0, 0, 0);
    // Nothing of the helper's is kept open: a reader of its output sees the
    // end when the helper ends.
    constexpr int kPipe = STDERR_FILENO + 1;
    if (pipe != kPipe)
    {
        dup2(pipe, kPipe);
        close(pipe);
    }
    const int null = open("/dev/null", O_RDWR);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (null >= 0)
            dup2(null, fd);
#ifdef SYS_close_range
    if (syscall(SYS_close_range, kPipe + 1U, ~0U, 0U) != 0)
#endif
        for (int fd = kPipe + 1; fd < 1024; ++fd)
            close(fd);
    pipe = kPipe;

    pid_t group = 0;
    for (;;)
    {
        pid_t told = 0;
        const ssize_t count = read(pipe, &told, sizeof told);
        if (count == sizeof told)
            group = told;
        else if (!(count < 0 && errno == EINTR))
            break;
    }
    if (group > 0)
        kill(-group, SIGKILL);
    _exit(0);
}
}

std::vector<int> TerminationSignals()
{
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        signals.push_back(sig);
    return signals;
}

void StartModuleReaper()
{
    int ends[2];
    if (gReaperPipe.load() >= 0 || pipe2(ends, O_CLOEXEC) != 0)
        return;
    const pid_t reaper = fork();
    if (reaper == 0)
    {
        close(ends[1]);
        RunReaper(ends[0]);
    }
    close(ends[0]);
    if (reaper < 0)
    {
        close(ends[1]);
        return;
    }
    gReaperPipe.store(ends[1]);
}

void RememberModuleGroup(pid_t group)
{
    gModuleGroup.store(group);
    TellReaper(group);
}

void ForgetModuleGroup()
{
    gModuleGroup.store(0);
    TellReaper(0);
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

void CleanUpForExit()
{
    const pid_t group = gModuleGroup.exchange(0);
    if (group > 0)
    {
        kill(-group, SIGKILL);
        TellReaper(0);
    }
    for (LockSlot& slot : gLocks)
    {
        const int fd = slot.fd.exchange(-1);
        if (fd >= 0)
            RemoveLockFileIfOurs(fd, slot.path.load());
    }
}
