#pragma once

#include "modules/runner.h"
#include "modules/version_probe.h"

// One run at a time, for the tests and benchmarks that look at a single run;
// the helper itself starts its runs together (CProgramRun, CVersionProbes)
// and waits for them together.

// One run, waited for to its end or `deadline`.
RunOutcome RunProgram(const wxString& program, const std::vector<wxString>& arguments,
                      RunClock::time_point deadline, const OutputSink& sink);

// One run of `program --version`, until `deadline`.
ProbeResult ProbeModuleVersion(const wxString& program, RunClock::time_point deadline);
