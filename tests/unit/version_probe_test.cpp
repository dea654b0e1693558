#include "modules/version_probe.h"

#include "modules/version_line_scanner.h"
#include "one_run.h"
#include "temp_install.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// A row shows what its own run printed, and nothing of another run: a run
// ended at the deadline shows the line it had printed by then, whole or not;
// a version the deadline may have cut short is marked so.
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
        {"half a line, then no exit", timedOut, "tool 1.6", wxString::FromUTF8("1.6\xE2\x80\xA6"), true},
        {"half a line ending in a space, then no exit", timedOut, "tool 1.6 ", "1.6", true},
        {"cut inside a character", timedOut, "tool 1.6\xC3", wxString::FromUTF8("1.6\xE2\x80\xA6"), true},
        {"cut after a marker's first letters", timedOut, "tool 1.6 (x6", wxString::FromUTF8("(x6\xE2\x80\xA6"),
         true},
        {"nothing, then no exit", timedOut, "", "Access denied!"},
        {"no time left to start", noTimeLeft, "", "Access denied!"},
        {"not started", notStarted, "", "Access denied!"},
        {"exit status -1", minusOne, "tool 1.7\n", "Access denied!"},
        {"nothing printed", ok, "", "Access denied!"},
    };
    for (const Case& c : cases)
    {
        const ProbeResult result = VersionTextFor(c.outcome, Printed(c.printed));
        EXPECT_EQ(result.text, c.expected) << c.what;
        EXPECT_EQ(result.answered, c.answered) << c.what;
    }
}

TEST(ProbeModuleVersion, NoTimeLeftStartsNothing)
{
    TempInstall install;
    install.AddModule("tool 1.0\n", "sleep_ms=0\n");
    const ProbeResult result = ProbeModuleVersion(wxString::FromUTF8(install.ModulePath()), RunClock::now());
    EXPECT_EQ(result.text, "Access denied!");
    EXPECT_EQ(result.failure, "");
    // The stand-in records every run it makes.
    EXPECT_EQ(TempInstall::ReadFile(install.ModulePath() + ".runs"), "");
}

// The runs of one refresh go side by side: one that hangs leaves the others
// their answers (one after the other, it would have taken all the time).
TEST(CVersionProbes, RunSideBySideWithinOneBudget)
{
    TempInstall install;
    install.AddModule("tool 3.0\n", "sleep_ms=600000\nsleep_runs=1\n");
    CVersionProbes probes(wxString::FromUTF8(install.ModulePath()), 3, RunClock::now() + std::chrono::seconds(3));
    std::vector<wxString> texts;
    for (const ProbeResult& result : probes.Collect())
        texts.push_back(result.text);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<wxString>{"3.0", "3.0", "Access denied!"}));
}

TEST(WithProgramInserted, FillsTheSystemsPlaceForTheProgram)
{
    EXPECT_EQ(WithProgramInserted("%1 is not a valid Win32 application.", "C:\\P\\cli\\Quillmark.exe"),
              "C:\\P\\cli\\Quillmark.exe is not a valid Win32 application.");
    EXPECT_EQ(WithProgramInserted("Bad EXE format for %1.", "/p/50%1 x"), "Bad EXE format for /p/50%1 x.");
    EXPECT_EQ(WithProgramInserted("No such file or directory", "/p"), "No such file or directory");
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
