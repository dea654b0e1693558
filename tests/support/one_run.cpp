/*
 * Runs a single program through the interfaces made for several: each function sets up a batch of
 * one, waits within the deadline and returns its only result.
 */
#include "one_run.h"

RunOutcome RunProgram(const wxString& program, const std::vector<wxString>& arguments,
                      RunClock::time_point deadline, const OutputSink& sink)
{
    CProgramRun run(program, arguments, sink);
    WaitForRuns({&run}, deadline);
    return run.Outcome();
}

ProbeResult ProbeModuleVersion(const wxString& program, RunClock::time_point deadline)
{
    CVersionProbes probes(program, 1, deadline);
    return probes.Collect().front();
}
