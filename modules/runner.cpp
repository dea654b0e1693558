#include "modules/runner.h"

RunOutcome RunProgram(const wxString& program, const std::vector<wxString>& arguments,
                      RunClock::time_point deadline, const OutputSink& sink)
{
    CProgramRun run(program, arguments, sink);
    WaitForRuns({&run}, deadline);
    return run.Outcome();
}
