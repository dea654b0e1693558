#include "modules/runner.h"

#include "temp_install.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <thread>

namespace
{
using namespace std::chrono_literals;

RunOutcome RunModule(const TempInstall& install, std::chrono::milliseconds timeout = 3000ms,
               std::size_t cap = 4096)
{
    return RunForFirstLine(wxString::FromUTF8(install.ModulePath()), {"--version"}, {timeout, cap});
}
}

TEST(Runner, ReadsTheFirstLineAndTheArguments)
{
    TempInstall install("with space \"q\" 50% $(x)");
    install.AddModule("tool 1.2.3 (x64)\r\nsecond\n");
    const RunOutcome outcome = RunModule(install);
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_FALSE(outcome.exitedWithMinusOne);
    EXPECT_EQ(outcome.firstLine, "tool 1.2.3 (x64)");
    const std::string runs = TempInstall::ReadFile(install.ModulePath() + ".runs");
    EXPECT_EQ(runs, install.ModulePath() + "\t--version\t" + std::string(getcwd(nullptr, 0)) + "\n");
}

TEST(Runner, ReportsExitStatus255AsMinusOne)
{
    TempInstall install;
    install.AddModule("1.2.3\n", "exit=255\n");
    const RunOutcome outcome = RunModule(install);
    EXPECT_TRUE(outcome.exitedWithMinusOne);
    EXPECT_EQ(outcome.firstLine, "1.2.3");

    install.AddModule("1.2.3\n", "exit=1\n");
    EXPECT_FALSE(RunModule(install).exitedWithMinusOne);
}

TEST(Runner, NothingPrintedGivesNoLine)
{
    TempInstall install;
    install.AddModule("");
    const RunOutcome outcome = RunModule(install);
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.firstLine.has_value());
}

TEST(Runner, ProgramsThatCannotStart)
{
    TempInstall install;
    EXPECT_FALSE(RunModule(install).started);   // missing

    TempInstall::WriteFile(install.ModulePath(), "not a program");
    chmod(install.ModulePath().c_str(), 0644);
    const RunOutcome notExecutable = RunModule(install);
    EXPECT_FALSE(notExecutable.started);
    EXPECT_NE(notExecutable.startError, 0);
}

TEST(Runner, KillsAHungModuleWithItsChildren)
{
    TempInstall install;
    install.AddModule("", "sleep_ms=60000\n");
    const auto start = std::chrono::steady_clock::now();
    const RunOutcome outcome = RunModule(install, 300ms);
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(Runner, StopsReadingAtTheFirstLineOfEndlessOutput)
{
    TempInstall install;
    install.AddModule("tool 9.9\n", "forever=1\n");
    const RunOutcome outcome = RunModule(install, 5000ms);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.firstLine, "tool 9.9");
}

TEST(Runner, CapsALineThatNeverEnds)
{
    TempInstall install;
    install.AddModule("x", "forever=1\n");
    const RunOutcome outcome = RunModule(install, 5000ms, 100);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_TRUE(outcome.lineTruncated);
    EXPECT_EQ(outcome.firstLine, std::string(100, 'x'));
}

TEST(Runner, DoesNotWaitForALeftoverHoldingTheOutput)
{
    TempInstall install;
    install.AddModule("tool 2.0\n", "holder_ms=20000\n");
    const auto start = std::chrono::steady_clock::now();
    const RunOutcome outcome = RunModule(install, 5000ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.firstLine, "tool 2.0");
}

TEST(Runner, ModuleKilledBySignalKeepsItsLine)
{
    TempInstall install;
    install.AddModule("tool 3.0\n", "signal=9\n");
    const RunOutcome outcome = RunModule(install);
    EXPECT_FALSE(outcome.exitedWithMinusOne);
    EXPECT_EQ(outcome.firstLine, "tool 3.0");
}

TEST(Runner, ModuleGetsOnlyTheStandardStreamsAndTheStartupEnvironment)
{
    TempInstall install;
    install.AddModule("tool 1.0\n", "report=1\n");
    const int inherited = open("/dev/null", O_RDONLY);   // no close-on-exec
    ASSERT_GT(inherited, 2);
    setenv("QUILLMARK_MARKER", "set later", 1);
    const RunOutcome outcome = RunModule(install);
    unsetenv("QUILLMARK_MARKER");
    close(inherited);
    EXPECT_EQ(outcome.firstLine, "tool 1.0");
    const std::string report = TempInstall::ReadFile(install.ModulePath() + ".proc");
    EXPECT_NE(report.find("fds=0,1,2\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("QUILLMARK_MARKER"), std::string::npos) << report;
}
