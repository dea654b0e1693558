#include "modules/version_probe.h"

#include <gtest/gtest.h>

TEST(VersionTextFor, FailuresReadAccessDenied)
{
    RunOutcome ok;
    ok.started = true;
    ok.firstLine = "tool 1.2.3 (x64)";
    EXPECT_EQ(VersionTextFor(ok), "1.2.3 (x64)");

    RunOutcome emptyLine = ok;
    emptyLine.firstLine = "";
    EXPECT_EQ(VersionTextFor(emptyLine), "");

    RunOutcome notStarted = ok;
    notStarted.started = false;
    RunOutcome minusOne = ok;
    minusOne.exitedWithMinusOne = true;
    RunOutcome timedOut = ok;
    timedOut.timedOut = true;
    RunOutcome silent = ok;
    silent.firstLine.reset();
    for (const RunOutcome& failed : {notStarted, minusOne, timedOut, silent})
        EXPECT_EQ(VersionTextFor(failed), "Access denied!");
}
