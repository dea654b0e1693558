#include "modules/version_probe.h"

#include "common/trace.h"
#include "modules/version_line_scanner.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cerrno>
#include <fstream>

ProbeResult VersionTextFor(const RunOutcome& outcome, const CVersionLineScanner& output,
                           const std::optional<wxString>& earlierAnswer)
{
    if (outcome.Answered(output.SawOutput(), output.LineComplete()))
        return {output.Version(), true, {}};
    if (outcome.timedOut && earlierAnswer)
        return {*earlierAnswer, false, {}};
    return {_("Access denied!"), false, {}};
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
    ProbeResult result = VersionTextFor(outcome, output, earlierAnswer);
    if (!outcome.started)
    {
        std::string interpreter;
        // A script whose interpreter is missing fails as if the script were.
        if (outcome.startError == ENOENT && wxFileExists(program))
            if (std::ifstream script{program.fn_str(), std::ios::binary})
            {
                std::string start(256, '\0');
                script.read(&start[0], static_cast<std::streamsize>(start.size()));
                start.resize(static_cast<std::size_t>(script.gcount()));
                // A file shorter than what was read ends its first line too.
                if (script.eof())
                    start += '\n';
                interpreter = ScriptInterpreter(start);
            }
        result.failure = StartFailureText(program, outcome.startError, interpreter);
    }
    return result;
}

std::string ScriptInterpreter(const std::string& start)
{
    if (start.compare(0, 2, "#!") != 0)
        return {};
    std::size_t begin = 2;
    while (begin < start.size() && (start[begin] == ' ' || start[begin] == '\t'))
        ++begin;
    std::size_t end = begin;
    while (end < start.size() && start[end] != ' ' && start[end] != '\t' && start[end] != '\n' &&
           start[end] != '\r')
        ++end;
    // A first line longer than what was read names no interpreter for sure.
    if (end == start.size())
        return {};
    return start.substr(begin, end - begin);
}

wxString StartFailureText(const wxString& program, int error, const std::string& missingInterpreter)
{
    const wxString command = "\"" + program + "\" --version";
    if (!missingInterpreter.empty())
        return wxString::Format(_("Execution of command '%s' failed: its interpreter %s is missing."), command,
                                wxString(missingInterpreter.c_str(), *wxConvFileName));
    return wxString::Format(_("Execution of command '%s' failed (error %d: %s)."), command, error,
                            wxSysErrorMsgStr(static_cast<unsigned long>(error)));
}
