#include "modules/version_probe.h"

#include "modules/module_text.h"
#include "modules/version_line.h"

#include <wx/intl.h>
#include <wx/log.h>

wxString VersionTextFor(const RunOutcome& outcome)
{
    if (!outcome.started || outcome.timedOut || outcome.exitedWithMinusOne || !outcome.firstLine)
        return _("Access denied!");
    return ParseVersionLine(DecodeModuleLine(*outcome.firstLine, outcome.lineTruncated));
}

wxString ProbeModuleVersion(const wxString& program)
{
    const RunOutcome outcome = RunForFirstLine(program, {"--version"}, kModuleRunLimits);
    if (!outcome.started)
        wxLogError(_("Execution of command '%s' failed (error %d: %s)."),
                   "\"" + program + "\" --version", outcome.startError,
                   wxSysErrorMsgStr(static_cast<unsigned long>(outcome.startError)));
    return VersionTextFor(outcome);
}
