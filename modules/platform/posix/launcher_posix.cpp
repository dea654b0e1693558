#include "modules/launcher.h"

#include "common/trace.h"
#include "modules/platform/posix/child_environment.h"
#include "modules/launch_command.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
void CloseInheritedDescriptors()
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return;
#endif
    const long limit = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (limit > 0 ? limit : 1024); ++fd)
        close(static_cast<int>(fd));
}

// A program started without inherited handles, as on Windows: a reader of the
// helper's output must not wait for the application, nor the application die
// writing to a pipe that no one reads any more.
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

[[noreturn]] void BecomeApplication(char* const* argv, char* const* environment)
{
    setsid();
    UseNullStandardStreams();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig)
        signal(sig, SIG_DFL);
    CloseInheritedDescriptors();
    execve(argv[0], argv, environment);
    _exit(127);
}
}

void LaunchServerUi(const wxString& installFolder)
{
    const wxCharBuffer folderBytes = installFolder.fn_str();
    if (!folderBytes.data())
    {
        wxLogTrace(kTraceMask, "launch: the folder \"%s\" has no file-system name", installFolder);
        return;
    }
    std::vector<std::string> words = ServerUiArguments(std::string(folderBytes.data(), folderBytes.length()));
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    char* const* environment = StartupEnvironment();

    // Two forks: the intermediate ends at once and is reaped here, so the
    // application belongs to no one in the helper and leaves no zombie.
    wxLogTrace(kTraceMask, "launch: \"%s\" %s", wxString(argv[0], *wxConvFileName), argv[1]);
    const pid_t intermediate = fork();
    if (intermediate < 0)
    {
        wxLogTrace(kTraceMask, "launch: fork failed (errno %d)", errno);
        return;
    }
    if (intermediate == 0)
    {
        const pid_t application = fork();
        if (application == 0)
            BecomeApplication(argv.data(), environment);
        _exit(0);
    }
    while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}
