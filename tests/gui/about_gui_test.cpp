#include "gui/about_gui.h"

#include "common/product.h"
#include "gui/colours.h"
#include "captured_log.h"
#include "scoped.h"
#include "temp_install.h"
#include "wait_for.h"

#include <gtest/gtest.h>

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

#include <chrono>
#include <functional>
#include <thread>

namespace
{
constexpr int kTimedOut = 4242;

// The window's controls, reached by id or by what they show rather than by
// their place among the children.
struct Controls
{
    explicit Controls(CAboutGUI& window)
    {
        for (wxWindow* child : window.GetChildren())
        {
            auto* text = dynamic_cast<wxStaticText*>(child);
            if (!text)
                continue;
            if (text->GetLabelText() == kGuidanceText)
                guidance = text;
            else if (text->GetLabelText() == kAboutLine)
                aboutLine = text;
            else if (text->GetPosition() == wxPoint(20, 340))
                names = text;
            else if (text->GetPosition() == wxPoint(150, 340))
                versions = text;
        }
        startServer = dynamic_cast<wxButton*>(window.FindWindow(kStartServerButtonId));
        ok = dynamic_cast<wxButton*>(window.FindWindow(kOkButtonId));
    }

    wxStaticText* names = nullptr;
    wxStaticText* versions = nullptr;
    wxStaticText* guidance = nullptr;
    wxStaticText* aboutLine = nullptr;
    wxButton* startServer = nullptr;
    wxButton* ok = nullptr;
};

bool PointerAt(const wxPoint& target)
{
    return WaitFor([&] { return wxGetMousePosition() == target; }, std::chrono::milliseconds(1000));
}

// Runs the window modally, does `act` once it is on screen, and returns how
// the modal run ended; a run that does not end fails instead of hanging.
int RunModal(CAboutGUI& window, std::function<void()> act)
{
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { window.EndModal(kTimedOut); });
    watchdog.StartOnce(5000);
    window.CallAfter([&] {
        WaitFor([&] { return window.IsShownOnScreen(); });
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
    std::vector<wxWindow*> c(window.GetChildren().begin(), window.GetChildren().end());
    for (int i : {2, 3, 5, 8})
        EXPECT_EQ(c[i]->GetForegroundColour(), kTextWhite) << i;
    for (int i : {6, 7})
    {
        EXPECT_EQ(c[i]->GetBackgroundColour(), kPanelGrey) << i;
        EXPECT_EQ(c[i]->GetForegroundColour(), kTextWhite) << i;
    }
    // One small font for the texts: the default one point smaller, or less
    // where the texts would not fit their places, but never below 6 pt.
    const double normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize();
    const double small = c[1]->GetFont().GetFractionalPointSize();
    EXPECT_LE(small, normal - 1);
    EXPECT_GE(small, 6);
    for (int i : {2, 3, 4, 5, 8})
        EXPECT_EQ(c[i]->GetFont().GetFractionalPointSize(), small) << i;
    // The buttons keep the default where their labels fit.
    EXPECT_EQ(c[6]->GetFont().GetFractionalPointSize(), c[7]->GetFont().GetFractionalPointSize());
    EXPECT_LE(c[6]->GetFont().GetFractionalPointSize(), normal);
    EXPECT_GT(c[6]->GetFont().GetFractionalPointSize(), small);
}

TEST(AboutGUI, LabelsFitTheirTextInTheSmallerFont)
{
    CAboutGUI window;
    std::vector<wxWindow*> c(window.GetChildren().begin(), window.GetChildren().end());
    window.Show();
    for (int i : {2, 3, 5, 8})
    {
        c[i]->InvalidateBestSize();
        EXPECT_EQ(c[i]->GetSize(), c[i]->GetBestSize()) << i;
    }
    // Measured as the window draws text, which is how the fonts were fitted.
    wxClientDC dc(&window);
    dc.SetFont(c[8]->GetFont());
    const wxSize aboutText = dc.GetTextExtent(kAboutLine);
    EXPECT_GE(c[8]->GetSize().x, aboutText.x);
    EXPECT_LE(c[8]->GetSize().x, aboutText.x + 6);

    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    EXPECT_LT(c[8]->GetSize().x, dc.GetTextExtent(kAboutLine).x);
}

TEST(AboutGUI, ModuleColumnsShowTextLiterally)
{
    CAboutGUI window;
    window.AppendModuleVersion("R&D", "/nonexistent/module", true);
    const std::vector<wxString> reports = CapturedLog::Active().Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].Contains("Execution of command '\"/nonexistent/module\" --version' failed"))
        << reports[0];
    const Controls controls(window);
    EXPECT_EQ(controls.names->GetLabelText(), "R&D");
    EXPECT_EQ(controls.versions->GetLabelText(), "Version: Access denied!");
    EXPECT_EQ(controls.names->GetSize(), controls.names->GetBestSize());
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

TEST(AboutGUI, StartServerClickKeepsTheWindowOpen)
{
    CAboutGUI window;
    bool stillShown = false;
    const int result = RunModal(window, [&] {
        const wxPoint onStart = Controls(window).startServer->GetScreenRect().GetPosition() + wxPoint(20, 10);
        wxUIActionSimulator input;
        input.MouseMove(onStart);
        PointerAt(onStart);
        input.MouseClick();
        // Nothing is to happen: the window stays for as long as a click would take to close it.
        WaitFor([&] { return !window.IsShown(); }, std::chrono::milliseconds(300));
        stillShown = window.IsShown();
        window.EndModal(wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(stillShown);
}
