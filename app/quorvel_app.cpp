#include "app/quorvel_app.h"

#include "app/process_lifetime.h"
#include "common/product.h"
#include "common/trace.h"
#include "gui/about_gui.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

wxBEGIN_EVENT_TABLE(CQuorvelApp, wxApp)
    EVT_END_SESSION(CQuorvelApp::OnEndSession)
wxEND_EVENT_TABLE()

CQuorvelApp::CQuorvelApp()
{
    PreferAnX11Display();
}

CQuorvelApp::~CQuorvelApp() = default;

// The toolkit reads WXTRACE only in its debugging builds and starts a GUI
// program at the message level, which hides traces; the helper's own mask
// follows WXTRACE in every build that has tracing.
void CQuorvelApp::EnableTracingFromEnvironment()
{
    wxString masks;
    if (!wxGetEnv("WXTRACE", &masks))
        return;
    wxStringTokenizer tokens(masks, ",;:");
    while (tokens.HasMoreTokens())
        if (tokens.GetNextToken() == kTraceMask)
        {
            wxLog::AddTraceMask(kTraceMask);
            wxLog::SetLogLevel(wxLOG_Trace);
        }
}

void CQuorvelApp::OnEndSession(wxCloseEvent&)
{
    EndHelperNow();
}

bool CQuorvelApp::OnInit()
{
    EndWhenDisplayIsLost();
    EnableTracingFromEnvironment();
    m_checker = std::make_unique<CInstanceGuard>(SingleInstanceName(wxGetUserId()));
    if (m_checker->IsAnotherRunning())
        return false;

    // The toolkit titles its information and error boxes with the display
    // name: "Merrow Quillmark Server Helper Information".
    SetAppDisplayName(MakeWindowTitle(wxString()));

    const wxString cliPath = GetCliPath();
    if (!wxFileExists(cliPath))
    {
        wxLogMessage("%s", "The module '" + kProductName + "' could not be found.\n" + cliPath);
        // Shown here, while the guard is still held, rather than left to the
        // toolkit's clean-up.
        wxLog::FlushActive();
        return false;
    }

    // The window's first text needs the font configuration; waiting here for
    // the warm-up started with the application costs nothing further and
    // keeps the second thread from outliving start-up.
    m_fontWarmup.Finish();
    CAboutGUI window;
    window.RefreshModules();
    window.ShowModal();
    return false;
}
