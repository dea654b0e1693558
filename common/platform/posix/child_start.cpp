// Linux:
// - close_range for the descriptors above a bound, else a loop up to the
//   descriptor limit (sysconf), never a guessed 1024;
// Left to the OS: what exec resets itself (caught signals back to their
// default, close-on-exec descriptors).
#include "common/platform/posix/child_start.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

void UseNullStandardStreams()
{
    const int null = open("/dev/null", O_RDWR);
    if (null < 0)
        return;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        dup2(null, fd);
    if (null > STDERR_FILENO)
        close(null);
}

void CloseDescriptorsFrom(int lowest)
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, static_cast<unsigned>(lowest), ~0U, 0U) == 0)
        return;
#endif
    const long limit = sysconf(_SC_OPEN_MAX);
    for (long fd = lowest; fd < (limit > 0 ? limit : 1024); ++fd)
        close(static_cast<int>(fd));
}

void SetEverySignal(void (*disposition)(int))
{
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            signal(sig, disposition);
}
