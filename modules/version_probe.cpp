#include "modules/version_probe.h"

#include "common/trace.h"
#include "modules/version_line_scanner.h"

#include <wx/intl.h>
#include <wx/log.h>

ProbeResult VersionTextFor(const RunOutcome& outcome, const CVersionLineScanner& output,
                           const std::optional<wxString>& earlierAnswer)
{
    if (outcome.Answered(output.SawOutput(), output.LineComplete()))
        return {output.Version(), true};
    if (outcome.timedOut && earlierAnswer)
        return {*earlierAnswer, false};
    return {_("Access denied!"), false};
}

ProbeResult ProbeModuleVersion(const wxString& program, RunClock::time_point deadline,
                               const std::optional<wxString>& earlierAnswer)
{
    CVersionLineScanner output;
    if (RunClock::now() >= deadline)
    {
        wxLogTrace(kTraceMask, "module run of \"%s\" not started: no time left", program);
        RunOutcome notAllowed;
        notAllowed.timedOut = true;
        return VersionTextFor(notAllowed, output, earlierAnswer);
    }
    const RunOutcome outcome = RunProgram(program, {"--version"}, deadline,
                                          [&output](const char* data, std::size_t size) {
                                              output.Feed(data, size);
                                          });
    wxLogTrace(kTraceMask, "module run of \"%s\" --version: started %d (error %d), timed out %d, exit -1 %d, line complete %d",
               program, outcome.started, outcome.startError, outcome.timedOut, outcome.exitedWithMinusOne,
               output.LineComplete());
    if (!outcome.started)
        wxLogError(_("Execution of command '%s' failed (error %d: %s)."),
                   "\"" + program + "\" --version", outcome.startError,
                   wxSysErrorMsgStr(static_cast<unsigned long>(outcome.startError)));
    return VersionTextFor(outcome, output, earlierAnswer);
}
