#include "app/quorvel_app.h"

#include "app/process_lifetime.h"
#include "app/running_helper.h"
#include "common/product.h"
#include "common/trace.h"
#include "gui/about_gui.h"
#include "gui/desktop.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace
{
// Traces go to the error output without ever blocking the GUI thread: the
// toolkit writes them with a plain blocking write, which waits for good on a
// pipe that nobody drains. Everything else goes to the target there was.
class CTraceWithoutBlocking : public wxLog
{
public:
    explicit CTraceWithoutBlocking(wxLog* next) : m_next(next) {}
    ~CTraceWithoutBlocking() override { delete m_next; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override
    {
        if (level == wxLOG_Trace)
        {
            // The toolkit's own trace line: its time, then the mask and the text.
            const wxString text = wxDateTime::Now().FormatISOTime() + ": Trace: " + message + "\n";
            const std::string line = text.utf8_string();
            WriteTraceLine(line.data(), line.size());
        }
        else if (m_next)
            m_next->LogRecord(level, message, info);
    }

    void Flush() override
    {
        if (m_next)
            m_next->Flush();
    }

private:
    wxLog* m_next;
};
}

wxBEGIN_EVENT_TABLE(CQuorvelApp, wxApp)
    EVT_QUERY_END_SESSION(CQuorvelApp::OnQueryEndSession)
    EVT_END_SESSION(CQuorvelApp::OnEndSession)
wxEND_EVENT_TABLE()

CQuorvelApp::CQuorvelApp()
{
    EndOnToolkitFatalErrors();
    PreferAnX11Display();
    EndWhenDisplayIsLost();
}

// The toolkit deletes the application object as it ends; what follows is
// the helper's ordinary end.
CQuorvelApp::~CQuorvelApp()
{
    MarkOrdinaryEnd();
}

// The toolkit reads WXTRACE only in its debugging builds and starts a GUI
// program at the message level, which hides traces; the helper's own mask
// follows WXTRACE in every build that has tracing.
void CQuorvelApp::EnableTracingFromEnvironment()
{
    wxString masks;
    if (!wxGetEnv("WXTRACE", &masks))
        return;
    bool wanted = false;
    wxStringTokenizer tokens(masks, ",;:");
    while (tokens.HasMoreTokens())
        wanted = tokens.GetNextToken() == kTraceMask || wanted;
    if (!wanted)
        return;
    wxLog::AddTraceMask(kTraceMask);
    wxLog::SetLogLevel(wxLOG_Trace);
    TraceWithoutBlocking();
}

// The toolkit replaces the log target it has during its start with the one
// for a GUI program: the trace's own target wraps whichever is active, and
// is put back where the toolkit's start took it away.
void CQuorvelApp::TraceWithoutBlocking()
{
    if (!wxLog::IsAllowedTraceMask(kTraceMask))
        return;
    wxLog* const active = wxLog::GetActiveTarget();
    if (!dynamic_cast<CTraceWithoutBlocking*>(active))
        wxLog::SetActiveTarget(new CTraceWithoutBlocking(active));
}

// The toolkit's own answer closes the top window, so a log-off that is then
// cancelled would have ended the helper all the same. The helper may end
// whenever the session does, and waits for the end itself.
void CQuorvelApp::OnQueryEndSession(wxCloseEvent&) {}

void CQuorvelApp::OnEndSession(wxCloseEvent&)
{
    EndHelperNow();
}

bool CQuorvelApp::Initialize(int& argCount, wxChar** arguments)
{
    EnableTracingFromEnvironment();
    m_checker = std::make_unique<CInstanceGuard>(SingleInstanceName(wxGetUserId()));
    if (m_checker->IsAnotherRunning())
    {
        BringRunningHelperForward(AboutWindowTitle(), m_checker->OtherHelpersProcess());
        return false;
    }
    m_fontWarmup = std::make_unique<CFontWarmup>();
    m_cliPath = GetCliPath();
    if (wxFileExists(m_cliPath))
        m_moduleRuns = std::make_unique<CVersionProbes>(m_cliPath, ModuleDisplayNames().size(),
                                                        RunClock::now() + kModuleProbeBudget);
    return wxApp::Initialize(argCount, arguments);
}

bool CQuorvelApp::OnInit()
{
    TraceWithoutBlocking();

    // The toolkit titles its information and error boxes with the display
    // name: "Merrow Quillmark Server Helper Information".
    SetAppDisplayName(MakeWindowTitle(wxString()));
    PresentBoxesToScreenReaders();
    LetScreenReadersJoin();

    if (!m_moduleRuns)
    {
        // The end of a session reaches a program through its top-level
        // windows, and the toolkit acts on it only in its main one: without
        // it, a log-off while the box is up would end the helper with 0.
        // Never shown, so the box keeps no owner.
        wxFrame sessionWindow(nullptr, wxID_ANY, MakeWindowTitle(wxString()));
        wxLogMessage("%s", "The module '" + kProductName + "' could not be found.\n" + m_cliPath);
        // Shown here, while the guard is still held, rather than left to the
        // toolkit's clean-up.
        wxLog::FlushActive();
        return false;
    }

    // The window's first text needs the font configuration; waiting here for
    // the warm-up started with the application costs nothing further and
    // keeps the second thread from outliving start-up.
    m_fontWarmup->Finish();
    CAboutGUI window;
    window.RefreshModules(*m_moduleRuns);
    m_moduleRuns.reset();
    window.ShowModal();
    // A run ended before it first went idle has not shown the module's
    // failure yet: shown now, while the window through which the end of a
    // session reaches the helper and the guard are both still there.
    wxLog::FlushActive();
    return false;
}
