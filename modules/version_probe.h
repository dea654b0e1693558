#pragma once

#include "modules/runner.h"

#include <wx/string.h>

#include <optional>
#include <string>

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
// answered (a module that was ended at the deadline answered if its first
// line was complete by then); "Access denied!" where it could not be started,
// exited with -1 or printed nothing. A run that time cut short or did not
// allow at all (`outcome.timedOut` without an answer) says nothing about the
// module: it shows `earlierAnswer`, the last answer of the same command,
// where there is one.
ProbeResult VersionTextFor(const RunOutcome& outcome, const CVersionLineScanner& output,
                           const std::optional<wxString>& earlierAnswer);

// The interpreter a script names on its first line ("#!/bin/sh -e" names
// "/bin/sh"), or empty where `start` is no script's beginning.
std::string ScriptInterpreter(const std::string& start);

// The report for a module that could not be started: the command and the
// system's reason, where a script's interpreter is missing that interpreter
// (the system's reason names the script, which is there).
wxString StartFailureText(const wxString& program, int error, const std::string& missingInterpreter);

// Runs `program --version` until `deadline` and gives its version text. A run
// with no time left is not started. Where the module could not be started,
// `failure` says why; the caller reports it through the log at error level,
// as the toolkit's own execute does, once for each distinct failure.
ProbeResult ProbeModuleVersion(const wxString& program, RunClock::time_point deadline,
                               const std::optional<wxString>& earlierAnswer = std::nullopt);
