// Stands in for the product's desktop application. Each start appends one
// line to <self>.runs, tab-separated fields:
//   self=<argv[0]> pid=<pid> sid=<session> pgid=<group> ppid=<parent> cwd=<dir>
//   fds=<a,b,..> std=<0>|<1>|<2> sigign=<mask> filename_encoding=<value or ->
//   marker=<QUILLMARK_MARKER or -> args=<arg>|<arg>|..
// then stays alive for linger_ms (from <self>.cfg, default 0) so tests can see
// that it outlives the helper. It then writes a line to its standard output
// and error, as an application that logs would, and appends "survived" to
// <self>.after when that did not end it.
#include "open_descriptors_posix.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
long long LingerMs(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("linger_ms=", 0) == 0)
            return std::atoll(line.c_str() + 10);
    return 0;
}

std::string StandardStreams()
{
    std::string list;
    for (int fd = 0; fd <= 2; ++fd)
    {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t size = readlink(link.c_str(), target, sizeof target - 1);
        list += (fd ? "|" : "") + (size > 0 ? std::string(target, static_cast<std::size_t>(size)) : "-");
    }
    return list;
}

std::string IgnoredSignals()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigIgn:", 0) == 0)
            return line.substr(line.find_first_not_of(" \t", 7));
    return "?";
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "-";
}
}

int main(int argc, char** argv)
{
    const std::string self = argv[0];
    const std::string fds = OpenDescriptors();
    char cwd[8192];
    std::string line = "self=" + self + "\tpid=" + std::to_string(getpid()) +
                       "\tsid=" + std::to_string(getsid(0)) + "\tpgid=" + std::to_string(getpgrp()) +
                       "\tppid=" + std::to_string(getppid()) +
                       "\tcwd=" + (getcwd(cwd, sizeof cwd) ? cwd : "?") + "\tfds=" + fds +
                       "\tstd=" + StandardStreams() + "\tsigign=" + IgnoredSignals() +
                       "\tfilename_encoding=" + Variable("G_FILENAME_ENCODING") +
                       "\tmarker=" + Variable("QUILLMARK_MARKER") + "\targs=";
    for (int i = 1; i < argc; ++i)
        line += std::string(i > 1 ? "|" : "") + argv[i];
    line += "\n";
    const int log = open((self + ".runs").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log >= 0)
    {
        (void)!write(log, line.data(), line.size());
        close(log);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(LingerMs(self + ".cfg")));
    const std::string note = "server overview started\n";
    (void)!write(STDOUT_FILENO, note.data(), note.size());
    (void)!write(STDERR_FILENO, note.data(), note.size());
    const int after = open((self + ".after").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (after >= 0)
    {
        (void)!write(after, "survived\n", 9);
        close(after);
    }
    return 0;
}
