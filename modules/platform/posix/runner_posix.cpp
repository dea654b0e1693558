// POSIX:
// - the module started with posix_spawn in a process group of its own, with
//   /dev/null for input and error output, the helper's start-up environment,
//   default signal dispositions and nothing else the helper has open;
// - its output read as it comes, until it exits or the deadline passes, then
//   its whole group ended (also what it left behind after exiting);
// - the group remembered for the helper's clean-up and its reaper while it
//   runs.
// Left to the OS: the exit status (255 is what exit(-1) gives).
#include "modules/runner.h"

#include "common/platform/posix/exit_cleanup.h"
#include "modules/platform/posix/child_environment.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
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

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Holds back the signals that end the helper while a module is being started,
// so that it is always either not started or remembered to be ended.
class TerminationSignalsHeld
{
public:
    TerminationSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int sig : TerminationSignals())
            sigaddset(&held, sig);
        pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~TerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

private:
    sigset_t m_previous;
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

RunOutcome RunProgram(const wxString& program, const std::vector<wxString>& arguments,
                      RunClock::time_point deadline, const OutputSink& sink)
{
    RunOutcome outcome;

    std::vector<std::string> words;
    words.emplace_back(program.fn_str());
    for (const wxString& argument : arguments)
        words.emplace_back(argument.fn_str());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        outcome.startError = errno;
        return outcome;
    }
    Descriptor output(pipeEnds[0]);
    Descriptor writeEnd(pipeEnds[1]);
#ifdef F_SETPIPE_SZ
    // A module that floods its output is drained in a third of the time with
    // a larger pipe than the default 64 KB: fewer wake-ups on both sides. An
    // unprivileged process may ask for up to 1 MB; a refusal leaves the default.
    fcntl(output.get(), F_SETPIPE_SZ, 1 << 20);
#endif

    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Whatever the helper inherited without close-on-exec stays with the helper.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    SpawnAttributes attributes;

    pid_t pid = 0;
    int spawnError = 0;
    {
        TerminationSignalsHeld held;
        spawnError = posix_spawn(&pid, argv[0], actions.get(), attributes.get(), argv.data(),
                                 StartupEnvironment());
        if (spawnError == 0)
            RememberModuleGroup(pid);
    }
    writeEnd.Close();
    if (spawnError != 0)
    {
        outcome.startError = spawnError;
        return outcome;
    }
    outcome.started = true;

    fcntl(output.get(), F_SETFL, fcntl(output.get(), F_GETFL) | O_NONBLOCK);
    Descriptor exitNotice(OpenPidFd(pid));

    for (;;)
    {
        if (HasExited(pid))
        {
            // A process it left behind may hold the output open: take what is
            // there and stop.
            if (output.IsOpen())
                ReadAvailable(output.get(), sink);
            break;
        }
        const int millisecondsLeft = MillisecondsUntil(deadline);
        if (millisecondsLeft == 0)
        {
            outcome.timedOut = true;
            break;
        }

        std::array<pollfd, 2> watched{};
        nfds_t count = 0;
        if (output.IsOpen())
            watched[count++] = {output.get(), POLLIN, 0};
        if (exitNotice.IsOpen())
            watched[count++] = {exitNotice.get(), POLLIN, 0};
        // Without a pid descriptor the exit can only be noticed by looking again.
        const int wait = exitNotice.IsOpen() ? millisecondsLeft : std::min(millisecondsLeft, 5);
        if (poll(watched.data(), count, wait) < 0 && errno != EINTR)
            break;

        if (output.IsOpen() && watched[0].revents != 0 && !ReadAvailable(output.get(), sink))
            output.Close();
    }

    kill(-pid, SIGKILL);
    // The unreaped module keeps its group id reserved until here.
    ForgetModuleGroup();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!outcome.timedOut)
        outcome.exitedWithMinusOne = WIFEXITED(status) && WEXITSTATUS(status) == 255;
    return outcome;
}
