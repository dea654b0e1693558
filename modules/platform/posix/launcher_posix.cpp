// Linux:
// - the application started by a double fork, so that it belongs to no one
//   in the helper and leaves no zombie, in a session of its own;
// - the helper's ending signals held from before the first fork until every
//   disposition in the child is back at its default, so that no child ever
//   runs the helper's clean-up (its descriptors would let it remove the
//   helper's lock files);
// - the null device for its standard streams, nothing else the helper has
//   open, the helper's start-up environment.
// Left to the OS: finding nothing there (a failed exec is silent), reaping
// the application when it ends.
#include "modules/launcher.h"

#include "common/platform/posix/child_start.h"
#include "common/platform/posix/ending_signals.h"
#include "common/trace.h"
#include "modules/launch_command.h"
#include "modules/platform/posix/argument_vector.h"
#include "modules/platform/posix/child_environment.h"

#include <cerrno>
#include <csignal>
#include <wx/log.h>
#include <wx/strconv.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
[[noreturn]] void BecomeApplication(char* const* argv, char* const* environment, CEndingSignalsHeld& held)
{
    setsid();
    UseNullStandardStreams();
    SetEverySignal(SIG_DFL);
    held.Release();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    CloseDescriptorsFrom(STDERR_FILENO + 1);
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
    const CArgumentVector arguments(ServerUiArguments(std::string(folderBytes.data(), folderBytes.length())));
    char* const* argv = arguments.Get();
    char* const* environment = StartupEnvironment();

    wxLogTrace(kTraceMask, "launch: \"%s\" %s", wxString(argv[0], *wxConvFileName), argv[1]);
    CEndingSignalsHeld held;
    const pid_t intermediate = fork();
    if (intermediate < 0)
    {
        held.Release();
        wxLogTrace(kTraceMask, "launch: fork failed (errno %d)", errno);
        return;
    }
    if (intermediate == 0)
    {
        // Ends at once, with the signals still held: a signal meant for it
        // then ends it by default, never through the helper's handlers.
        SetEverySignal(SIG_DFL);
        if (fork() == 0)
            BecomeApplication(argv, environment, held);
        _exit(0);
    }
    held.Release();
    while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}
