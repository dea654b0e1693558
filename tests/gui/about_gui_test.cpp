#include "gui/about_gui.h"

#include "common/product.h"
#include "gui/colours.h"
#include "captured_log.h"
#include "scoped.h"
#include "temp_install.h"
#include "wait_for.h"
#include "wx_printers.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
constexpr int kTimedOut = 4242;

// The window's controls as the window names them, never by their place
// among the children or by what they show.
struct Controls
{
    explicit Controls(const CAboutGUI& window)
        : names(Text(window, AboutControl::NameColumn)),
          versions(Text(window, AboutControl::VersionColumn)),
          guidance(Text(window, AboutControl::Guidance)),
          aboutLine(Text(window, AboutControl::AboutLine)),
          startServer(dynamic_cast<wxButton*>(window.Control(AboutControl::StartServerButton))),
          ok(dynamic_cast<wxButton*>(window.Control(AboutControl::OkButton)))
    {
    }

    static wxStaticText* Text(const CAboutGUI& window, AboutControl control)
    {
        return dynamic_cast<wxStaticText*>(window.Control(control));
    }

    wxStaticText* names;
    wxStaticText* versions;
    wxStaticText* guidance;
    wxStaticText* aboutLine;
    wxButton* startServer;
    wxButton* ok;
};

bool PointerAt(const wxPoint& target)
{
    return WaitFor("the pointer to reach the target", [&] { return wxGetMousePosition() == target; },
                   std::chrono::milliseconds(1000));
}

// Runs the window modally, does `act` once it is on screen, and returns how
// the modal run ended; a run that does not end fails instead of hanging.
int RunModal(CAboutGUI& window, std::function<void()> act)
{
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { window.EndModal(kTimedOut); });
    watchdog.StartOnce(5000);
    window.CallAfter([&] {
        WaitFor("the window to be on screen", [&] { return window.IsShownOnScreen(); });
        act();
    });
    return window.ShowModal();
}
}

TEST(AboutGUI, ChildrenInCreationOrder)
{
    CAboutGUI window;
    const wxWindowList& children = window.GetChildren();
    ASSERT_EQ(children.size(), 9u);
    std::vector<wxWindow*> c(children.begin(), children.end());

    struct Expected
    {
        wxClassInfo* kind;
        wxPoint position;
        wxSize size;   // wxDefaultSize: sized to its content
        wxString text;
    };
    const Expected expected[] = {
        {wxCLASSINFO(wxStaticBitmap), {0, 0}, {644, 318}, ""},
        {wxCLASSINFO(wxStaticBox), {10, 325}, {625, 80}, "Modules"},
        {wxCLASSINFO(wxStaticText), {20, 340}, wxDefaultSize, ""},
        {wxCLASSINFO(wxStaticText), {150, 340}, wxDefaultSize, ""},
        {wxCLASSINFO(wxStaticBox), {10, 420}, {625, 85}, "Server"},
        {wxCLASSINFO(wxStaticText), {20, 440}, wxDefaultSize, kGuidanceText},
        {wxCLASSINFO(wxButton), {510, 475}, {120, 20}, "Start Server"},
        {wxCLASSINFO(wxButton), {510, 513}, {120, 23}, "&OK"},
        {wxCLASSINFO(wxStaticText), {10, window.GetClientSize().y - 14}, wxDefaultSize, kAboutLine},
    };
    for (std::size_t i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(c[i]->IsKindOf(expected[i].kind));
        EXPECT_EQ(c[i]->GetPosition(), expected[i].position);
        if (expected[i].size != wxDefaultSize)
            EXPECT_EQ(c[i]->GetSize(), expected[i].size);
        else
            EXPECT_EQ(c[i]->GetSize(), c[i]->GetBestSize());
        EXPECT_EQ(c[i]->GetLabel(), expected[i].text);
    }
    // The window's own names for its controls follow the same order.
    for (std::size_t i = 0; i < kAboutControlCount; ++i)
        EXPECT_EQ(window.Control(static_cast<AboutControl>(i)), c[i]) << i;
    EXPECT_EQ(c[6]->GetId(), 2);
    EXPECT_EQ(c[7]->GetId(), 0);
    EXPECT_EQ(c[0]->GetName(), "staticBitmap");
    EXPECT_EQ(c[1]->GetName(), "groupBox");
    EXPECT_EQ(c[2]->GetName(), "staticText");
    EXPECT_EQ(c[6]->GetName(), "button");
    EXPECT_EQ(window.GetName(), "dialog");
}

TEST(AboutGUI, WindowTitleGeometryAndStyle)
{
    CAboutGUI window;
    EXPECT_EQ(window.GetTitle(), "Merrow Quillmark Server Helper: About");
    EXPECT_EQ(window.GetRect(), wxRect(50, 50, 644, 580));
    const long style = window.GetWindowStyleFlag();
    EXPECT_TRUE(style & wxMINIMIZE_BOX);
    EXPECT_TRUE(style & wxCLOSE_BOX);
    EXPECT_TRUE(style & wxCAPTION);
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxMAXIMIZE_BOX);
}

TEST(AboutGUI, ColoursAndFonts)
{
    CAboutGUI window;
    EXPECT_EQ(window.GetBackgroundColour(), kPanelGrey);
    EXPECT_EQ(window.GetForegroundColour(), kTextWhite);
    using C = AboutControl;
    const auto control = [&](C which) { return window.Control(which); };
    for (C label : {C::NameColumn, C::VersionColumn, C::Guidance, C::AboutLine})
        EXPECT_EQ(control(label)->GetForegroundColour(), kTextWhite) << static_cast<int>(label);
    for (C button : {C::StartServerButton, C::OkButton})
    {
        EXPECT_EQ(control(button)->GetBackgroundColour(), kPanelGrey) << static_cast<int>(button);
        EXPECT_EQ(control(button)->GetForegroundColour(), kTextWhite) << static_cast<int>(button);
    }
    // Each group of small texts in the default font one point smaller, or
    // less where that group would not fit its places, but never below 6 pt;
    // the two columns and the two captions each share one size.
    const auto size = [&](C which) { return control(which)->GetFont().GetFractionalPointSize(); };
    const double normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize();
    for (C text : {C::ModulesBox, C::NameColumn, C::Guidance, C::AboutLine})
    {
        EXPECT_LE(size(text), normal - 1) << static_cast<int>(text);
        EXPECT_GE(size(text), 6) << static_cast<int>(text);
    }
    EXPECT_EQ(size(C::NameColumn), size(C::VersionColumn));
    EXPECT_EQ(size(C::ModulesBox), size(C::ServerBox));
    // The buttons keep the default where their labels fit.
    EXPECT_EQ(size(C::StartServerButton), size(C::OkButton));
    EXPECT_LE(size(C::StartServerButton), normal);
    EXPECT_GT(size(C::StartServerButton), size(C::NameColumn));
}

TEST(AboutGUI, LabelsFitTheirTextInTheSmallerFont)
{
    CAboutGUI window;
    window.Show();
    for (AboutControl label : {AboutControl::NameColumn, AboutControl::VersionColumn, AboutControl::Guidance,
                               AboutControl::AboutLine})
    {
        wxWindow* text = window.Control(label);
        text->InvalidateBestSize();
        EXPECT_EQ(text->GetSize(), text->GetBestSize()) << static_cast<int>(label);
    }
    // Measured as the window draws text, which is how the fonts were fitted.
    wxWindow* about = window.Control(AboutControl::AboutLine);
    wxClientDC dc(&window);
    dc.SetFont(about->GetFont());
    const wxSize aboutText = dc.GetTextExtent(kAboutLine);
    // A little wider than measured, for a renderer that draws it wider, and
    // never further than its room, left of OK.
    EXPECT_GE(about->GetSize().x, aboutText.x + aboutText.x / 50);
    EXPECT_LE(about->GetSize().x, aboutText.x + aboutText.x / 50 + 7);
    EXPECT_LE(about->GetRect().GetRight(), window.Control(AboutControl::OkButton)->GetPosition().x);

    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    EXPECT_LT(about->GetSize().x, dc.GetTextExtent(kAboutLine).x);
}

// What a module prints is shown as printed: an '&' is no mnemonic.
TEST(AboutGUI, ModuleColumnsShowTextLiterally)
{
    TempInstall install;
    install.AddModule("R&D 1.0&2\n");
    CAboutGUI window;
    {
        ScopedWorkingDirectory folder(install.FolderName());
        ASSERT_TRUE(folder.Changed());
        window.RefreshModules();
    }
    const Controls controls(window);
    EXPECT_EQ(controls.versions->GetLabelText(), "Version: 1.0&2\n\nVersion: 1.0&2\n\nVersion: 1.0&2");
    EXPECT_EQ(controls.versions->GetSize(), controls.versions->GetBestSize());
}

// Three runs that fail alike are one report, given whole; a script whose
// interpreter is missing is reported by its interpreter, not as a missing
// file (the script is there).
TEST(AboutGUI, EachDistinctStartFailureIsReportedOnce)
{
    struct Case
    {
        const char* what;
        std::string script;
        mode_t mode;
        const char* says;
    };
    const Case cases[] = {
        {"not executable", "#!/bin/sh\necho tool 2.0\n", 0644, "(error 13: Permission denied)"},
        {"its interpreter is missing", "#!/nonexistent/interpreter -e\necho tool 2.0\n", 0755,
         "failed: its interpreter /nonexistent/interpreter is missing."},
    };
    for (const Case& c : cases)
    {
        TempInstall install;
        TempInstall::WriteFile(install.ModulePath(), c.script);
        ASSERT_EQ(chmod(install.ModulePath().c_str(), c.mode), 0);
        CAboutGUI window;
        {
            ScopedWorkingDirectory folder(install.FolderName());
            ASSERT_TRUE(folder.Changed());
            window.RefreshModules();
        }
        const std::vector<wxString> reports = CapturedLog::Active().Take();
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_TRUE(reports[0].Contains(wxString::FromUTF8(install.ModulePath()))) << reports[0];
        EXPECT_TRUE(reports[0].Contains(c.says)) << reports[0];
        EXPECT_EQ(Controls(window).versions->GetLabelText(),
                  "Version: Access denied!\n\nVersion: Access denied!\n\nVersion: Access denied!")
            << c.what;
    }
}

TEST(AboutGUI, RefreshingTwiceGivesTheSameRows)
{
    TempInstall install;
    install.AddModule("Quillmark 2.5.1 (x64) INTERNAL\r\n");
    CAboutGUI window;
    {
        ScopedWorkingDirectory folder(install.FolderName());
        ASSERT_TRUE(folder.Changed());
        window.RefreshModules();
        window.RefreshModules();
    }
    const Controls controls(window);
    EXPECT_EQ(controls.names->GetLabelText(),
              "Merrow Quillmark Server\n\nMerrow Tessivo Add-on CLI\n\nMerrow Quillmark Dispatcher");
    EXPECT_EQ(controls.versions->GetLabelText(),
              "Version: 2.5.1 (x64) [IB]\n\nVersion: 2.5.1 (x64) [IB]\n\nVersion: 2.5.1 (x64) [IB]");
    EXPECT_EQ(controls.versions->GetSize(), controls.versions->GetBestSize());
}

TEST(AboutGUI, OkIsTheDefaultButtonAndHasTheFocus)
{
    CAboutGUI window;
    const Controls controls(window);
    wxWindow* focused = nullptr;
    RunModal(window, [&] {
        focused = wxWindow::FindFocus();
        window.EndModal(wxID_OK);
    });
    EXPECT_EQ(window.GetDefaultItem(), controls.ok);
    EXPECT_EQ(focused, controls.ok);
}

TEST(AboutGUI, EndingTheModalRun)
{
    struct Case
    {
        const char* how;
        std::function<void(CAboutGUI&)> act;
    };
    const Case cases[] = {
        {"Escape key",
         [](CAboutGUI& w) {
             // Without a window manager the X focus follows the pointer.
             wxUIActionSimulator input;
             const wxPoint inside = w.GetScreenRect().GetPosition() + wxPoint(300, 200);
             input.MouseMove(inside);
             PointerAt(inside);
             input.Char(WXK_ESCAPE);
         }},
        {"OK click",
         [](CAboutGUI& w) {
             const wxPoint onOk = Controls(w).ok->GetScreenRect().GetPosition() + wxPoint(20, 10);
             wxUIActionSimulator input;
             input.MouseMove(onOk);
             PointerAt(onOk);
             input.MouseClick();
         }},
        {"close request", [](CAboutGUI& w) { w.Close(); }},
    };
    for (const Case& c : cases)
    {
        CAboutGUI window;
        const int result = RunModal(window, [&] { c.act(window); });
        EXPECT_NE(result, kTimedOut) << c.how;
        EXPECT_FALSE(window.IsShown()) << c.how;
    }
}

// Counts the events of one kind from one window that reach the dialog, and
// lets them go on to the dialog's own handlers.
class EventCounter
{
public:
    EventCounter(wxWindow& window, wxEventType type, wxWindowID id)
    {
        window.Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& event) {
            ++m_count;
            event.Skip();
        }, id);
    }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

TEST(AboutGUI, StartServerClickKeepsTheWindowOpen)
{
    CAboutGUI window;
    EventCounter clicks(window, wxEVT_BUTTON, kStartServerButtonId);
    bool stillShown = false;
    const int result = RunModal(window, [&] {
        const wxPoint onStart = Controls(window).startServer->GetScreenRect().GetPosition() + wxPoint(20, 10);
        wxUIActionSimulator input;
        input.MouseMove(onStart);
        PointerAt(onStart);
        input.MouseClick();
        // The click has reached the handler; whatever it does has been done.
        WaitFor("the click to reach the Start Server handler", [&] { return clicks.Count() == 1; });
        wxTheApp->Yield(true);
        stillShown = window.IsShown();
        window.EndModal(wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(clicks.Count(), 1);
    EXPECT_TRUE(stillShown);
}
