#include "gui/about_gui.h"

#include "wait_for.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/timer.h>

#include <wx/dialog.h>
#include <wx/evtloop.h>

namespace
{
constexpr int kTimedOut = 4242;

// The toolkit's log box as the user sees it, while a report waits: the
// GUI log target instead of the tests' captured one.
class ShownReports
{
public:
    ShownReports() : m_previous(wxLog::SetActiveTarget(new wxLogGui)) {}
    ~ShownReports() { delete wxLog::SetActiveTarget(m_previous); }

private:
    wxLog* m_previous;
};

// The log dialog, which the toolkit shows for several reports and which runs
// an event loop of its own.
wxDialog* VisibleLogDialog(const wxDialog& window)
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog != &window && dialog->IsShown())
            return dialog;
    return nullptr;
}
}

// A report logged during the window's run comes up as a box once the window
// is on screen; the run ends once the window is hidden and the box is gone,
// in either order (hidden while the box's own loop runs, the window's run
// used to go on with no window left).
TEST(ModalRunBoxes, TheRunEndsOnceWindowAndBoxAreClosedInEitherOrder)
{
    for (const bool windowFirst : {true, false})
    {
        SCOPED_TRACE(windowFirst ? "window first" : "box first");
        ShownReports reports;
        CAboutGUI window;
        wxLogError("a report for the box");
        wxLogError("and a second one");
        bool boxSeen = false;

        // The box runs a loop of its own: it is answered from a timer, which
        // that loop runs too.
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxDialog* box = VisibleLogDialog(window);
            if (!box || boxSeen)
                return;
            boxSeen = true;
            if (windowFirst)
                window.Show(false);
            box->EndModal(wxID_OK);
            if (!windowFirst)
                window.CallAfter([&] { window.Show(false); });
        });
        poll.Start(20);
        // A run left going with no window is ended here, and fails the test.
        bool timedOut = false;
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            timedOut = true;
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                loop->ScheduleExit(kTimedOut);
        });
        watchdog.StartOnce(8000);

        window.ShowModal();
        poll.Stop();
        EXPECT_TRUE(boxSeen);
        EXPECT_FALSE(timedOut) << "the window's run went on with no window left";
        EXPECT_FALSE(window.IsShown());
    }
}
