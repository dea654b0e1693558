// Stands in for the product's desktop application. Each start appends one
// line to <self>.runs, tab-separated fields:
//   self=<argv[0]> pid=<pid> sid=<session> pgid=<group> ppid=<parent> cwd=<dir>
//   fds=<a,b,..> args=<arg>|<arg>|..
// then stays alive for linger_ms (from <self>.cfg, default 0) so tests can see
// that it outlives the helper.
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
std::string OpenDescriptors()
{
    std::vector<int> fds;
    if (DIR* folder = opendir("/proc/self/fd"))
    {
        const int own = dirfd(folder);
        while (dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != own)
                fds.push_back(std::atoi(entry->d_name));
        closedir(folder);
    }
    std::sort(fds.begin(), fds.end());
    std::string list;
    for (int fd : fds)
        list += (list.empty() ? "" : ",") + std::to_string(fd);
    return list;
}

long long LingerMs(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("linger_ms=", 0) == 0)
            return std::atoll(line.c_str() + 10);
    return 0;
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
                       "\tcwd=" + (getcwd(cwd, sizeof cwd) ? cwd : "?") + "\tfds=" + fds + "\targs=";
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
    return 0;
}
