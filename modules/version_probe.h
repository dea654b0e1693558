#pragma once

#include "modules/runner.h"

#include <wx/string.h>

class CVersionLineScanner;

// All the runs of one refresh share this much time: a module that hangs keeps
// the user waiting for the window no longer than this.
inline constexpr std::chrono::milliseconds kModuleProbeBudget{10000};

// The text shown after "Version: " for one run of the command-line module. A
// module that was ended at the deadline answered if its first line was
// complete by then.
wxString VersionTextFor(const RunOutcome& outcome, const CVersionLineScanner& output);

// Runs `program --version` until `deadline` and gives its version text. A run
// with no time left is not started. A module that could not be started is
// also reported through the log at error level, as the toolkit's own execute
// does.
wxString ProbeModuleVersion(const wxString& program, RunClock::time_point deadline);
