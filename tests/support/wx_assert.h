#pragma once

// Makes a failed toolkit assertion fail the running test instead of opening a
// dialog that no one answers, or only printing. Test mains call it first.
void FailTestsOnToolkitAsserts();
