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

// The ways a run can end, as the runner reports them.
struct Outcomes
{
    Outcomes()
    {
        ok.started = true;
        minusOne = ok;
        minusOne.exitedWithMinusOne = true;
        timedOut = ok;
        timedOut.timedOut = true;
        noTimeLeft.timedOut = true;
    }

    RunOutcome ok;
    RunOutcome notStarted;
    RunOutcome minusOne;
    RunOutcome timedOut;
    RunOutcome noTimeLeft;   // not started: the budget was spent
};
}

TEST(VersionTextFor, TheModuleAnsweredOrAccessIsDenied)
{
    const Outcomes o;
    const auto& [ok, notStarted, minusOne, timedOut, noTimeLeft] = o;

    struct Case
    {
        const char* what;
        RunOutcome outcome;
        std::string printed;
        wxString expected;
        bool answered = false;
    };
    const Case cases[] = {
        {"answered", ok, "tool 1.2.3 (x64)\n", "1.2.3 (x64)", true},
        {"an empty line", ok, "\n", "", true},
        {"a line without its end, then exit", ok, "tool 1.4", "1.4", true},
        {"a line, then no exit", timedOut, "tool 1.5\n", "1.5", true},
        {"half a line, then no exit", timedOut, "tool 1.6", "Access denied!"},
        {"nothing, then no exit", timedOut, "", "Access denied!"},
        {"no time left to start", noTimeLeft, "", "Access denied!"},
        {"not started", notStarted, "", "Access denied!"},
        {"exit status -1", minusOne, "tool 1.7\n", "Access denied!"},
        {"nothing printed", ok, "", "Access denied!"},
    };
    for (const Case& c : cases)
    {
        const ProbeResult result = VersionTextFor(c.outcome, Printed(c.printed), std::nullopt);
        EXPECT_EQ(result.text, c.expected) << c.what;
        EXPECT_EQ(result.answered, c.answered) << c.what;
    }
}

// Time that ran out says nothing about the module: such a run shows what the
// same command answered last. A module that did answer, or failed on its
// own, is shown as it is.
TEST(VersionTextFor, ARunTimeDidNotAllowShowsTheEarlierAnswer)
{
    const Outcomes o;
    const auto& [ok, notStarted, minusOne, timedOut, noTimeLeft] = o;

    struct Case
    {
        const char* what;
        RunOutcome outcome;
        std::string printed;
        wxString expected;
    };
    const Case cases[] = {
        {"no time left to start", noTimeLeft, "", "7.7"},
        {"ended at the deadline before a line", timedOut, "tool 8", "7.7"},
        {"ended at the deadline after a line", timedOut, "tool 8.1\n", "8.1"},
        {"could not start", notStarted, "", "Access denied!"},
        {"exit status -1", minusOne, "tool 8.2\n", "Access denied!"},
        {"printed nothing", ok, "", "Access denied!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionTextFor(c.outcome, Printed(c.printed), wxString("7.7")).text, c.expected) << c.what;
}

TEST(ProbeModuleVersion, NoTimeLeftStartsNothing)
{
    // A program that would fail to start would also be reported; it is not even tried.
    EXPECT_EQ(ProbeModuleVersion("/nonexistent/module", RunClock::now()).text, "Access denied!");
}

TEST(ScriptInterpreter, TheFirstWordAfterTheMarker)
{
    struct Case
    {
        std::string start;
        std::string expected;
    };
    const Case cases[] = {
        {"#!/bin/sh\necho", "/bin/sh"},
        {"#! /usr/bin/env python3\n", "/usr/bin/env"},
        {"#!/bin/bash -e\r\n", "/bin/bash"},
        {"\x7f" "ELF\x02\x01", ""},
        {"echo no marker\n", ""},
        {"#!/bin/sh", ""},   // cut before the line ends: not surely the whole name
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptInterpreter(c.start), c.expected) << c.start;
}
