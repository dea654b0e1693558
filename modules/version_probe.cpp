#include "modules/version_probe.h"

#include "common/trace.h"
#include "modules/version_line_scanner.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cerrno>
#include <fstream>

ProbeResult VersionTextFor(const RunOutcome& outcome, const CVersionLineScanner& output)
{
    if (outcome.Answered(output.SawOutput()))
        return {output.Version(outcome.timedOut), true, {}};
    return {_("Access denied!"), false, {}};
}

namespace
{
// The interpreter a script names where `program` is one whose interpreter is
// missing (the system's reason for such a script names the script itself).
std::string MissingInterpreter(const wxString& program, int startError)
{
    if (startError != ENOENT || !wxFileExists(program))
        return {};
    std::ifstream script{program.fn_str(), std::ios::binary};
    if (!script)
        return {};
    std::string start(256, '\0');
    script.read(&start[0], static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(script.gcount()));
    // A file shorter than what was read ends its first line too.
    if (script.eof())
        start += '\n';
    return ScriptInterpreter(start);
}
}

struct CVersionProbes::Run
{
    CVersionLineScanner output;
    std::unique_ptr<CProgramRun> run;
};

CVersionProbes::CVersionProbes(const wxString& program, std::size_t count, RunClock::time_point deadline)
    : m_program(program), m_deadline(deadline)
{
    const bool timeLeft = RunClock::now() < deadline;
    for (std::size_t i = 0; i < count; ++i)
    {
        auto probe = std::make_unique<Run>();
        if (timeLeft)
        {
            CVersionLineScanner& output = probe->output;
            probe->run = std::make_unique<CProgramRun>(
                program, std::vector<wxString>{"--version"},
                [&output](const char* data, std::size_t size) { output.Feed(data, size); });
        }
        m_runs.push_back(std::move(probe));
    }
    if (!timeLeft)
        wxLogTrace(kTraceMask, "module runs of \"%s\" not started: no time left", program);
}

CVersionProbes::~CVersionProbes() = default;

std::vector<ProbeResult> CVersionProbes::Collect()
{
    std::vector<CProgramRun*> started;
    for (const auto& probe : m_runs)
        if (probe->run)
            started.push_back(probe->run.get());
    WaitForRuns(started, m_deadline);

    std::vector<ProbeResult> results;
    for (const auto& probe : m_runs)
    {
        const RunOutcome outcome = probe->run ? probe->run->Outcome() : RunOutcome{};
        wxLogTrace(kTraceMask,
                   "module run of \"%s\" --version: started %d (error %d), timed out %d, exit -1 %d, line complete %d",
                   m_program, outcome.started, outcome.startError, outcome.timedOut, outcome.exitedWithMinusOne,
                   probe->output.LineComplete());
        ProbeResult result = VersionTextFor(outcome, probe->output);
        if (probe->run && !outcome.started)
            result.failure =
                StartFailureText(m_program, outcome.startError, MissingInterpreter(m_program, outcome.startError));
        results.push_back(result);
    }
    return results;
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

wxString WithProgramInserted(const wxString& systemMessage, const wxString& program)
{
    wxString text = systemMessage;
    text.Replace("%1", program);
    return text;
}

wxString StartFailureText(const wxString& program, int error, const std::string& missingInterpreter)
{
    const wxString command = "\"" + program + "\" --version";
    if (!missingInterpreter.empty())
        return wxString::Format(_("Execution of command '%s' failed: its interpreter %s is missing."), command,
                                wxString(missingInterpreter.c_str(), *wxConvFileName));
    return wxString::Format(_("Execution of command '%s' failed (error %d: %s)."), command, error,
                            WithProgramInserted(wxSysErrorMsgStr(static_cast<unsigned long>(error)), program));
}
