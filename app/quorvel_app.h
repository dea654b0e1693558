#pragma once

#include "common/instance_guard.h"
#include "app/toolkit_start.h"
#include "modules/version_probe.h"

#include <wx/app.h>

#include <memory>

// The application class. The helper's classes carry a C; the application
// class is CQuorvelApp.
class CQuorvelApp : public wxApp
{
public:
    CQuorvelApp();
    ~CQuorvelApp() override;

    // Before the toolkit starts: the single-instance guard (a second helper
    // ends here, with -1, without ever starting the toolkit) and, where the
    // module is there, the start of its runs, which go on while the toolkit
    // starts.
    bool Initialize(int& argCount, wxChar** arguments) override;
    // Always false: the helper's whole run is the modal run of its window, so
    // the toolkit never starts a main loop and the exit status is -1.
    bool OnInit() override;

private:
    // Windows ends the session: end as every other run does, with -1, rather
    // than through the toolkit's own end-of-session exit with 0.
    void OnEndSession(wxCloseEvent& event);
    // Windows asks whether the session may end: yes, and nothing else yet.
    void OnQueryEndSession(wxCloseEvent& event);
    static void EnableTracingFromEnvironment();
    static void TraceWithoutBlocking();

    // Started once the guard has found no other helper, before the toolkit
    // starts: a second helper ends without loading any font.
    std::unique_ptr<CFontWarmup> m_fontWarmup;
    std::unique_ptr<CInstanceGuard> m_checker;
    wxString m_cliPath;
    // The module's runs for the window's rows; none where it is missing.
    std::unique_ptr<CVersionProbes> m_moduleRuns;

    wxDECLARE_EVENT_TABLE();
};
