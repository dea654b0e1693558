#pragma once

#include "modules/runner.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class CVersionLineScanner;

// All the runs of one refresh share this much time: a module that hangs keeps
// the user waiting for the window no longer than this.
inline constexpr std::chrono::milliseconds kModuleProbeBudget{10000};

struct ProbeResult
{
    wxString text;   // shown after "Version: "
    bool answered = false;   // the module itself gave the text
    wxString failure;   // why the module could not be started, else empty
};

// The text for one run of the command-line module: its version where it
// answered (a run ended at the deadline answered with what it had printed
// by then, a whole line or part of one); "Access denied!" where it could not
// be started, exited with -1, or printed nothing.
ProbeResult VersionTextFor(const RunOutcome& outcome, const CVersionLineScanner& output);

// The interpreter a script names on its first line ("#!/bin/sh -e" names
// "/bin/sh"), or empty where `start` is no script's beginning.
std::string ScriptInterpreter(const std::string& start);

// Windows words some of its reasons with a place for the program ("%1 is not
// a valid Win32 application."), which the system leaves unfilled: the
// program's path goes there.
wxString WithProgramInserted(const wxString& systemMessage, const wxString& program);

// The report for a module that could not be started: the command and the
// system's reason, where a script's interpreter is missing that interpreter
// (the system's reason names the script, which is there).
wxString StartFailureText(const wxString& program, int error, const std::string& missingInterpreter);

// The runs of `program --version` of one refresh, `count` of them, all
// started at construction and sharing `deadline`. With no time left none is
// started. Where the module could not be started, `failure` says why; the
// caller reports it through the log at error level, as the toolkit's own
// execute does, once for each distinct failure.
class CVersionProbes
{
public:
    CVersionProbes(const wxString& program, std::size_t count, RunClock::time_point deadline);
    ~CVersionProbes();
    CVersionProbes(const CVersionProbes&) = delete;
    CVersionProbes& operator=(const CVersionProbes&) = delete;

    // Waits for every run, until the deadline at most, and gives their texts
    // in the order the runs were started.
    std::vector<ProbeResult> Collect();

private:
    struct Run;
    wxString m_program;
    RunClock::time_point m_deadline;
    std::vector<std::unique_ptr<Run>> m_runs;
};

