// Linux:
// - each module started with posix_spawn in a process group of its own, with
//   /dev/null for input and error output, the helper's start-up environment,
//   default signal dispositions and nothing else the helper has open; a file
//   the kernel cannot run (a script without "#!") run with /bin/sh, as
//   execvp and the shell run it;
// - the output of every run read as it comes (poll, with a pid descriptor
//   for each exit), until each has exited or the deadline passes, then each
//   whole group ended (also what a run left behind after exiting);
// - each group remembered for the helper's clean-up and its reaper while it
//   runs.
// Left to the OS: the exit status (255 is what exit(-1) gives).
#include "modules/runner.h"

#include "modules/platform/posix/argument_vector.h"
#include "modules/platform/posix/program_run.h"

#include "common/platform/posix/child_start.h"
#include "common/platform/posix/ending_signals.h"
#include "common/platform/posix/exit_cleanup.h"
#include "modules/platform/posix/child_environment.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class FileActions
{
public:
    FileActions() { posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

class SpawnAttributes
{
public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&m_attributes);
        // Its own process group, so a hung module can be ended with all it started.
        posix_spawnattr_setpgroup(&m_attributes, 0);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&m_attributes, &signals);
        // Every disposition back to its default, whatever the starter left
        // ignored (the helper keeps those), as a program of its own expects.
        sigfillset(&signals);
        sigdelset(&signals, SIGKILL);
        sigdelset(&signals, SIGSTOP);
        posix_spawnattr_setsigdefault(&m_attributes, &signals);
        posix_spawnattr_setflags(&m_attributes,
                                 POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    posix_spawnattr_t* get() { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};


int OpenPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

bool HasExited(pid_t pid)
{
    siginfo_t info{};
    // WNOWAIT leaves the zombie in place, so the group id cannot be reused
    // before the leftovers are ended.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Reads what is there now, but no more than a few pieces, so that a program
// that writes without pause still meets its deadline; returns false at end of
// output or on error.
bool ReadAvailable(int fd, const OutputSink& sink)
{
    std::array<char, 65536> buffer;
    for (int pieces = 0; pieces < 16;)
    {
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        if (count > 0)
        {
            sink(buffer.data(), static_cast<std::size_t>(count));
            ++pieces;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

int MillisecondsUntil(RunClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - RunClock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
}
}


constexpr const char* kShell = "/bin/sh";

void CProgramRun::Impl::Start(const wxString& program, const std::vector<wxString>& arguments)
{
    std::vector<std::string> words;
    words.emplace_back(program.fn_str());
    for (const wxString& argument : arguments)
        words.emplace_back(argument.fn_str());
    const CArgumentVector argv(std::move(words));

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        outcome.startError = errno;
        return;
    }
    Descriptor readEnd(pipeEnds[0]);
    Descriptor writeEnd(pipeEnds[1]);
#ifdef F_SETPIPE_SZ
    // A module that floods its output is drained in a third of the time with
    // a larger pipe than the default 64 KB: fewer wake-ups on both sides. An
    // unprivileged process may ask for up to 1 MB; a refusal leaves the default.
    fcntl(readEnd.get(), F_SETPIPE_SZ, 1 << 20);
#endif

    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Whatever the helper inherited without close-on-exec stays with the helper.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    SpawnAttributes attributes;

    int spawnError = 0;
    {
        // Either not started, or remembered to be ended, whenever a signal
        // ends the helper.
        CEndingSignalsHeld held;
        spawnError = posix_spawn(&pid, argv.Get()[0], actions.get(), attributes.get(), argv.Get(),
                                 StartupEnvironment());
        // A script without "#!" is a shell script to the shell and to execvp,
        // which run it with /bin/sh; posix_spawn leaves that to its caller.
        if (spawnError == ENOEXEC)
        {
            std::vector<char*> shellArgv = argv.After(const_cast<char*>(kShell));
            spawnError = posix_spawn(&pid, kShell, actions.get(), attributes.get(), shellArgv.data(),
                                     StartupEnvironment());
        }
        if (spawnError == 0 && !RememberModuleGroup(pid))
        {
            kill(-pid, SIGKILL);
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
            {
            }
            spawnError = EAGAIN;
        }
    }
    if (spawnError != 0)
    {
        outcome.startError = spawnError;
        return;
    }
    outcome.started = true;
    running = true;
    fcntl(readEnd.get(), F_SETFL, fcntl(readEnd.get(), F_GETFL) | O_NONBLOCK);
    output.Reset(readEnd.Release());
    exitNotice.Reset(OpenPidFd(pid));
}

void CProgramRun::Impl::Finish(bool timedOut)
{
    if (!running)
        return;
    running = false;
    outcome.timedOut = timedOut;
    kill(-pid, SIGKILL);
    // The unreaped module keeps its group id reserved until here.
    ForgetModuleGroup(pid);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!timedOut)
        outcome.exitedWithMinusOne = WIFEXITED(status) && WEXITSTATUS(status) == 255;
    output.Close();
    exitNotice.Close();
}

void WaitForRuns(const std::vector<CProgramRun*>& runs, RunClock::time_point deadline)
{
    std::vector<CProgramRun::Impl*> active;
    for (;;)
    {
        active.clear();
        for (CProgramRun* run : runs)
        {
            CProgramRun::Impl& impl = *run->m_impl;
            if (!impl.running)
                continue;
            if (HasExited(impl.pid))
            {
                // A process it left behind may hold the output open: take
                // what is there and stop.
                if (impl.output.IsOpen())
                    ReadAvailable(impl.output.get(), impl.sink);
                impl.Finish(false);
                continue;
            }
            active.push_back(&impl);
        }
        if (active.empty())
            return;
        const int millisecondsLeft = MillisecondsUntil(deadline);
        if (millisecondsLeft == 0)
        {
            for (CProgramRun::Impl* impl : active)
                impl->Finish(true);
            return;
        }

        std::vector<pollfd> watched;
        std::vector<CProgramRun::Impl*> reading;   // the run of each output in `watched`
        bool everyExitNoticed = true;
        for (CProgramRun::Impl* impl : active)
        {
            if (impl->output.IsOpen())
            {
                watched.push_back({impl->output.get(), POLLIN, 0});
                reading.push_back(impl);
            }
        }
        for (CProgramRun::Impl* impl : active)
        {
            if (impl->exitNotice.IsOpen())
                watched.push_back({impl->exitNotice.get(), POLLIN, 0});
            else
                everyExitNoticed = false;
        }
        // Without a pid descriptor an exit can only be noticed by looking again.
        const int wait = everyExitNoticed ? millisecondsLeft : std::min(millisecondsLeft, 5);
        if (poll(watched.data(), watched.size(), wait) < 0 && errno != EINTR)
        {
            for (CProgramRun::Impl* impl : active)
                impl->Finish(true);
            return;
        }

        for (std::size_t i = 0; i < reading.size(); ++i)
            if (watched[i].revents != 0 && !ReadAvailable(reading[i]->output.get(), reading[i]->sink))
                reading[i]->output.Close();
    }
}
