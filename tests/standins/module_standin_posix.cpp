// Stands in for the product's command-line module. Beside its own path it
// looks for:
//   <self>.out   the exact bytes to print (default: a version line and LF);
//   <self>.out.N the bytes its Nth recorded run prints instead
//   <self>.cfg   key=value lines: sleep_ms, sleep_runs, repeat, forever, exit,
//                signal, holder_ms, close_stdout, after_ms, late_write, report
// and, when <self>.cfg exists, appends one line per run to <self>.runs: its arguments and working
// directory, tab-separated, so tests can see what was started. With report=1 it also writes
// <self>.proc: what it inherited, one key=value a line (fds, sigign, sigblk from
// /proc/self/status, then env=<entry> for each environment entry).
#include "open_descriptors_posix.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
std::map<std::string, long long> ReadConfig(const std::string& path)
{
    std::map<std::string, long long> config;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            config[line.substr(0, equals)] = std::atoll(line.c_str() + equals + 1);
    }
    return config;
}

void Record(const std::string& path, int argc, char** argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i)
        line += std::string(argv[i]) + "\t";
    char cwd[8192];
    line += getcwd(cwd, sizeof cwd) ? cwd : "?";
    line += "\n";
    std::ofstream(path, std::ios::app) << line;
}

void Report(const std::string& path)
{
    std::string text = "fds=" + OpenDescriptors() + "\n";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        for (const char* key : {"SigIgn:", "SigBlk:"})
            if (line.rfind(key, 0) == 0)
            {
                std::string name = key;
                name.pop_back();
                for (char& c : name)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                text += name + "=" + line.substr(line.find_first_not_of(" \t", name.size() + 1)) + "\n";
            }
    for (char** entry = environ; *entry; ++entry)
        text += std::string("env=") + *entry + "\n";
    std::ofstream(path) << text;
}

long long RunNumber(const std::string& path)
{
    std::ifstream in(path);
    long long lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

// Runs started side by side each get a number of their own: the record and
// the count are made under a lock on the record.
long long RecordAndCount(const std::string& path, int argc, char** argv)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0)
        flock(fd, LOCK_EX);
    Record(path, argc, argv);
    const long long number = RunNumber(path);
    if (fd >= 0)
        close(fd);
    return number;
}

void WriteAll(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t count = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (count <= 0)
            std::exit(3);
        done += static_cast<std::size_t>(count);
    }
}

void SleepMs(long long ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
}

int main(int argc, char** argv)
{
    const std::string self = argv[0];
    auto config = ReadConfig(self + ".cfg");
    const long long run =
        std::ifstream(self + ".cfg") ? RecordAndCount(self + ".runs", argc, argv) : RunNumber(self + ".runs");
    if (config["report"])
        Report(self + ".proc");

    std::string output = "Merrow Quillmark Server 14.2.0.1187 (x64)\n";
    for (const std::string& path : {self + ".out", self + ".out." + std::to_string(run)})
        if (std::ifstream in{path, std::ios::binary})
            output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

    // sleep_runs limits the first sleep to the first runs of a folder.
    if (!config.count("sleep_runs") || run <= config["sleep_runs"])
        SleepMs(config["sleep_ms"]);

    // Big and endless outputs are written in large blocks, as a fast program would.
    const bool forever = !output.empty() && config["forever"];
    const long long repeat = output.empty() ? 0 : config.count("repeat") ? config["repeat"] : 1;
    const long long copiesWanted = forever ? std::numeric_limits<long long>::max() : repeat;
    std::string block;
    long long perBlock = 0;
    for (; block.size() < (1 << 20) && perBlock < copiesWanted; ++perBlock)
        block += output;
    for (long long written = 0; forever || written < repeat;)
    {
        if (!forever && repeat - written < perBlock)
        {
            for (; written < repeat; ++written)
                WriteAll(output);
            break;
        }
        WriteAll(block);
        written += perBlock;
    }

    if (config["holder_ms"] > 0 && fork() == 0)
    {
        SleepMs(config["holder_ms"]);
        WriteAll("late line from a leftover child\n");
        return 0;
    }
    if (config["close_stdout"])
        close(STDOUT_FILENO);
    SleepMs(config["after_ms"]);
    // A module that reports an error after its version line.
    if (config["late_write"])
        WriteAll("late line after the version\n");
    if (config["signal"] > 0)
        std::raise(static_cast<int>(config["signal"]));
    return static_cast<int>(config["exit"]);
}
