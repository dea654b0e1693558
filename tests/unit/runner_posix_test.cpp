#include "one_run.h"

#include "temp_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <thread>

namespace
{
using namespace std::chrono_literals;

struct ModuleRun
{
    RunOutcome outcome;
    std::string output;   // the first 64 KB of it
    std::size_t outputSize = 0;

    // Without a line end find_first_of gives npos, and substr then returns all the output.
    std::string FirstLine() const { return output.substr(0, output.find_first_of("\r\n")); }
};

// The timeout becomes a fixed point in time just before the start. The callback holds a reference
// to the local run, so it must not be called once this function has returned.
ModuleRun RunModule(const TempInstall& install, std::chrono::milliseconds timeout = 3000ms)
{
    ModuleRun run;
    run.outcome = RunProgram(wxString::FromUTF8(install.ModulePath()), {"--version"},
                             RunClock::now() + timeout, [&run](const char* data, std::size_t size) {
                                 // Counts every byte, also those no longer stored, so tests can
                                 // measure output far larger than the text kept.
                                 run.outputSize += size;
                                 if (run.output.size() < 65536)
                                     run.output.append(data, std::min<std::size_t>(size, 65536));
                             });
    return run;
}
}

TEST(Runner, ReadsTheFirstLineAndTheArguments)
{
    // The space, quotes, percent sign and $(x) would change or split the path if a shell or a
    // format string handled it on the way.
    TempInstall install("with space \"q\" 50% $(x)");
    install.AddModule("tool 1.2.3 (x64)\r\nsecond\n");
    const ModuleRun run = RunModule(install);
    EXPECT_TRUE(run.outcome.started);
    EXPECT_FALSE(run.outcome.timedOut);
    EXPECT_FALSE(run.outcome.exitedWithMinusOne);
    EXPECT_EQ(run.output, "tool 1.2.3 (x64)\r\nsecond\n");
    const std::string runs = TempInstall::ReadFile(install.ModulePath() + ".runs");
    // Comparing the whole file also shows that the module ran exactly once.
    EXPECT_EQ(runs, install.ModulePath() + "\t--version\t" + std::string(getcwd(nullptr, 0)) + "\n");
}

TEST(Runner, ReportsExitStatus255AsMinusOne)
{
    TempInstall install;
    // A parent sees only the low eight bits of an exit status, so -1 arrives as 255.
    install.AddModule("1.2.3\n", "exit=255\n");
    const ModuleRun run = RunModule(install);
    EXPECT_TRUE(run.outcome.exitedWithMinusOne);
    EXPECT_EQ(run.output, "1.2.3\n");

    // Another failing status must not be taken for -1.
    install.AddModule("1.2.3\n", "exit=1\n");
    EXPECT_FALSE(RunModule(install).outcome.exitedWithMinusOne);
}

TEST(Runner, NothingPrintedGivesNoLine)
{
    TempInstall install;
    install.AddModule("");
    const ModuleRun run = RunModule(install);
    EXPECT_TRUE(run.outcome.started);
    EXPECT_EQ(run.outputSize, 0u);
}

TEST(Runner, ProgramsThatCannotStart)
{
    TempInstall install;
    EXPECT_FALSE(RunModule(install).outcome.started);   // missing

    TempInstall::WriteFile(install.ModulePath(), "not a program");
    // With no execute bit at all, the start is refused even for root.
    chmod(install.ModulePath().c_str(), 0644);
    const RunOutcome notExecutable = RunModule(install).outcome;
    EXPECT_FALSE(notExecutable.started);
    EXPECT_NE(notExecutable.startError, 0);
}

// As execvp and every shell run it: a script without "#!" is run by /bin/sh,
// with the module's own path and arguments.
TEST(Runner, RunsAScriptWithoutAnInterpreterLineWithTheShell)
{
    TempInstall install;
    TempInstall::WriteFile(install.ModulePath(), "echo \"tool 2.0 $*\"; echo \"$0\"\n");
    chmod(install.ModulePath().c_str(), 0755);
    const ModuleRun run = RunModule(install);
    EXPECT_TRUE(run.outcome.started);
    EXPECT_EQ(run.output, "tool 2.0 --version\n" + install.ModulePath() + "\n");
}

TEST(Runner, EndsAHungModuleWithItsChildrenAtTheDeadline)
{
    TempInstall install;
    // Module and child would both last 60 seconds, so ending within 5 shows that neither was
    // waited for.
    install.AddModule("", "sleep_ms=60000\nholder_ms=60000\n");
    const auto start = std::chrono::steady_clock::now();
    const RunOutcome outcome = RunModule(install, 300ms).outcome;
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// Endless output is read on (so the module never meets a closed pipe) until
// the deadline, however fast it comes.
TEST(Runner, ReadsEndlessOutputUntilTheDeadline)
{
    // One output is made of whole lines, the other never ends its first line.
    for (const char* output : {"tool 9.9\n", "x"})
    {
        TempInstall install;
        install.AddModule(output, "forever=1\n");
        const auto start = std::chrono::steady_clock::now();
        const ModuleRun run = RunModule(install, 1000ms);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
        EXPECT_TRUE(run.outcome.timedOut);
        EXPECT_GT(run.outputSize, std::size_t{1} << 20) << output;
        // Searching backwards from position 0 can match only there, so this tests how the output
        // begins.
        EXPECT_EQ(run.output.rfind(output, 0), 0u) << output;
    }
}

// A module that writes again after its first line and then exits with -1 is
// not cut short by a closed pipe: its own status stands.
TEST(Runner, AModuleWritingAfterItsLineKeepsItsExitStatus)
{
    TempInstall install;
    install.AddModule("tool 1.7\n", "after_ms=200\nlate_write=1\nexit=255\n");
    const ModuleRun run = RunModule(install);
    EXPECT_FALSE(run.outcome.timedOut);
    EXPECT_TRUE(run.outcome.exitedWithMinusOne);
    EXPECT_EQ(run.output, "tool 1.7\nlate line after the version\n");
}

TEST(Runner, DoesNotWaitForALeftoverHoldingTheOutput)
{
    TempInstall install;
    // The leftover lives 20 seconds and the deadline is 5, so returning within 4 shows that the
    // run waited for neither.
    install.AddModule("tool 2.0\n", "holder_ms=20000\n");
    const auto start = std::chrono::steady_clock::now();
    const ModuleRun run = RunModule(install, 5000ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    EXPECT_FALSE(run.outcome.timedOut);
    EXPECT_EQ(run.FirstLine(), "tool 2.0");
}

TEST(Runner, ModuleKilledBySignalKeepsItsOutput)
{
    TempInstall install;
    // Death by a signal gives no exit status, so it must not count as -1.
    install.AddModule("tool 3.0\n", "signal=9\n");
    const ModuleRun run = RunModule(install);
    EXPECT_FALSE(run.outcome.exitedWithMinusOne);
    EXPECT_EQ(run.FirstLine(), "tool 3.0");
}

TEST(Runner, ModuleGetsOnlyTheStandardStreamsAndTheStartupEnvironment)
{
    TempInstall install;
    install.AddModule("tool 1.0\n", "report=1\n");
    const int inherited = open("/dev/null", O_RDONLY);   // no close-on-exec
    // A number above 2 keeps the descriptor apart from the standard streams; otherwise the check
    // of the report could not notice it.
    ASSERT_GT(inherited, 2);
    // Set after the test program started, so a module given the startup environment does not have
    // it.
    setenv("QUILLMARK_MARKER", "set later", 1);
    const ModuleRun run = RunModule(install);
    unsetenv("QUILLMARK_MARKER");
    close(inherited);
    EXPECT_EQ(run.FirstLine(), "tool 1.0");
    const std::string report = TempInstall::ReadFile(install.ModulePath() + ".proc");
    // The line feed belongs to the match: a longer list such as 0,1,2,5 would fail.
    EXPECT_NE(report.find("fds=0,1,2\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("QUILLMARK_MARKER"), std::string::npos) << report;
}
