#include "modules/version_probe.h"

#include "modules/version_line_scanner.h"

#include <gtest/gtest.h>

namespace
{
CVersionLineScanner Printed(const std::string& bytes)
{
    CVersionLineScanner scanner;
    scanner.Feed(bytes.data(), bytes.size());
    return scanner;
}
}

TEST(VersionTextFor, TheModuleAnsweredOrAccessIsDenied)
{
    RunOutcome ok;
    ok.started = true;
    RunOutcome notStarted;
    RunOutcome minusOne = ok;
    minusOne.exitedWithMinusOne = true;
    RunOutcome timedOut = ok;
    timedOut.timedOut = true;

    struct Case
    {
        const char* what;
        RunOutcome outcome;
        std::string printed;
        wxString expected;
    };
    const Case cases[] = {
        {"answered", ok, "tool 1.2.3 (x64)\n", "1.2.3 (x64)"},
        {"an empty line", ok, "\n", ""},
        {"a line without its end, then exit", ok, "tool 1.4", "1.4"},
        {"a line, then no exit", timedOut, "tool 1.5\n", "1.5"},
        {"half a line, then no exit", timedOut, "tool 1.6", "Access denied!"},
        {"nothing, then no exit", timedOut, "", "Access denied!"},
        {"not started", notStarted, "", "Access denied!"},
        {"exit status -1", minusOne, "tool 1.7\n", "Access denied!"},
        {"nothing printed", ok, "", "Access denied!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionTextFor(c.outcome, Printed(c.printed)), c.expected) << c.what;
}

TEST(ProbeModuleVersion, NoTimeLeftStartsNothing)
{
    // A program that would fail to start would also be reported; it is not even tried.
    EXPECT_EQ(ProbeModuleVersion("/nonexistent/module", RunClock::now()), "Access denied!");
}
