#pragma once

#include "modules/runner.h"

#include <wx/string.h>

// The text shown after "Version: " for one run of the command-line module.
wxString VersionTextFor(const RunOutcome& outcome);

// Runs `program --version` within the module limits and gives its version text.
// A module that could not be started is also reported through the log at error
// level, as the toolkit's own execute does.
wxString ProbeModuleVersion(const wxString& program);
