#pragma once

#include "app/instance_guard.h"
#include "app/toolkit_start.h"

#include <wx/app.h>

#include <memory>

// The application class. CQuorvelApp is the name the product's own code
// base gives it; the helper keeps it.
class CQuorvelApp : public wxApp
{
public:
    CQuorvelApp();
    ~CQuorvelApp() override;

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

    CFontWarmup m_fontWarmup;   // started before the toolkit is
    std::unique_ptr<CInstanceGuard> m_checker;

    wxDECLARE_EVENT_TABLE();
};
