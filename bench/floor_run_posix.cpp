// POSIX: posix_spawn, a pipe and waitpid.
#include "bench/floor_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::string RunModuleOnce(const std::string& program)
{
    // Both ends close on exec; the child keeps only the copy that adddup2 makes as its standard
    // output.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::string path = program;
    std::string argument = "--version";
    char* argv[] = {path.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) == 0;
    // Closed before reading: while the parent holds a write end, read never returns 0 and the loop
    // would hang.
    close(ends[1]);
    posix_spawn_file_actions_destroy(&actions);
    std::string output;
    char buffer[4096];
    ssize_t count = 0;
    while (started && (count = read(ends[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(count));
    close(ends[0]);
    // Waited for only after the output is drained, since a child blocked on a full pipe would
    // never exit.
    if (started)
        waitpid(pid, nullptr, 0);
    return output;
}
