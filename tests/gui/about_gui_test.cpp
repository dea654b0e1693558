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
#include <wx/translation.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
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
        : guidance(Text(window, AboutControl::Guidance)),
          aboutLine(Text(window, AboutControl::AboutLine)),
          startServer(dynamic_cast<wxButton*>(window.Control(AboutControl::StartServerButton))),
          ok(dynamic_cast<wxButton*>(window.Control(AboutControl::OkButton)))
    {
        for (std::size_t row = 0; row < kModuleRowCount; ++row)
        {
            names[row] = Text(window, ModuleName(row));
            versions[row] = Text(window, ModuleVersion(row));
        }
    }

    static wxStaticText* Text(const CAboutGUI& window, AboutControl control)
    {
        return dynamic_cast<wxStaticText*>(window.Control(control));
    }

    // A column's rows as one text, an empty line between rows.
    static wxString Column(const std::array<wxStaticText*, kModuleRowCount>& rows)
    {
        wxString text;
        for (const wxStaticText* row : rows)
            text += (text.empty() ? "" : "\n\n") + row->GetLabelText();
        return text;
    }

    std::array<wxStaticText*, kModuleRowCount> names{};
    std::array<wxStaticText*, kModuleRowCount> versions{};
    wxStaticText* guidance;
    wxStaticText* aboutLine;
    wxButton* startServer;
    wxButton* ok;
};

// Fills the window's rows `times` times from the module of `install`, run in
// its folder as the helper runs it.
testing::AssertionResult RefreshedIn(const TempInstall& install, CAboutGUI& window, int times = 1)
{
    ScopedWorkingDirectory folder(install.FolderName());
    if (!folder.Changed())
        return testing::AssertionFailure() << "could not enter " << install.FolderName();
    for (int time = 0; time < times; ++time)
        window.RefreshModules();
    return testing::AssertionSuccess();
}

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
    ASSERT_EQ(children.size(), 13u);
    std::vector<wxWindow*> c(children.begin(), children.end());

    struct Expected
    {
        wxClassInfo* kind;
        wxPoint position;
        wxSize size;   // wxDefaultSize: sized to its content
        wxString text;
    };
    // The module rows, name and version, the rows apart by at least a line
    // of their font, the versions after the widest name.
    const int pitch = c[4]->GetPosition().y - c[2]->GetPosition().y;
    EXPECT_GE(pitch, c[2]->GetSize().y);
    const int versions = c[3]->GetPosition().x;
    EXPECT_GT(versions, 20 + c[2]->GetSize().x);
    const Expected expected[] = {
        {wxCLASSINFO(wxStaticBitmap), {0, 0}, {644, 318}, ""},
        {wxCLASSINFO(wxStaticBox), {10, 325}, {625, 80}, "Modules"},
        {wxCLASSINFO(wxStaticText), {20, 340}, wxDefaultSize, ""},
        {wxCLASSINFO(wxStaticText), {versions, 340}, wxDefaultSize, ""},
        {wxCLASSINFO(wxStaticText), {20, 340 + pitch}, wxDefaultSize, ""},
        {wxCLASSINFO(wxStaticText), {versions, 340 + pitch}, wxDefaultSize, ""},
        {wxCLASSINFO(wxStaticText), {20, 340 + 2 * pitch}, wxDefaultSize, ""},
        {wxCLASSINFO(wxStaticText), {versions, 340 + 2 * pitch}, wxDefaultSize, ""},
        {wxCLASSINFO(wxStaticBox), {10, 420}, {625, 85}, "Server"},
        {wxCLASSINFO(wxStaticText), {20, 440}, wxDefaultSize, kGuidanceText},
        {wxCLASSINFO(wxButton), {510, 475}, {120, 20}, "Start Server"},
        {wxCLASSINFO(wxButton), {510, 513}, {120, 23}, "&OK"},
        {wxCLASSINFO(wxStaticText), {10, window.GetClientSize().y - 14}, wxDefaultSize, kAboutLine},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i)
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
    EXPECT_EQ(c[10]->GetId(), 2);
    EXPECT_EQ(c[11]->GetId(), 0);
    EXPECT_EQ(c[0]->GetName(), "staticBitmap");
    EXPECT_EQ(c[1]->GetName(), "groupBox");
    EXPECT_EQ(c[2]->GetName(), "staticText");
    EXPECT_EQ(c[10]->GetName(), "button");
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

namespace
{
// A message catalogue in the GNU .mo format, made in memory from pairs of
// original and translated texts.
std::string MessageCatalogue(std::vector<std::pair<std::string, std::string>> pairs)
{
    pairs.insert(pairs.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
    const auto word = [](std::string& out, std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte)
            out.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
    };
    const auto count = static_cast<std::uint32_t>(pairs.size());
    const std::uint32_t originals = 28, translations = originals + 8 * count, texts = translations + 8 * count;
    std::string header, tables, strings;
    for (const bool translated : {false, true})
        for (const auto& [original, translation] : pairs)
        {
            const std::string& text = translated ? translation : original;
            word(tables, static_cast<std::uint32_t>(text.size()));
            word(tables, texts + static_cast<std::uint32_t>(strings.size()));
            strings += text + '\0';
        }
    for (std::uint32_t value : {0x950412deU, 0U, count, originals, translations, 0U, 0U})
        word(header, value);
    return header + tables + strings;
}

// Translations from one catalogue, whatever language is asked for.
class COneCatalogue : public wxTranslationsLoader
{
public:
    explicit COneCatalogue(std::string data) : m_data(std::move(data)) {}
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override
    {
        return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(m_data.data(), m_data.size()), domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override { return wxArrayString(1, "de"); }

private:
    std::string m_data;
};
}

// With a translation loaded, the window is titled by the translated "About",
// and the title a second helper looks for is the same.
TEST(AboutGUI, TheTitleASecondHelperLooksForIsTheWindowsTranslatedToo)
{
    auto* translations = new wxTranslations;
    translations->SetLoader(new COneCatalogue(MessageCatalogue({{"About", "Info"}})));
    translations->SetLanguage("de");
    wxTranslations::Set(translations);
    ASSERT_TRUE(translations->AddCatalog("quillmark"));
    {
        CAboutGUI window;
        EXPECT_EQ(window.GetTitle(), "Merrow Quillmark Server Helper: Info");
        EXPECT_EQ(AboutWindowTitle(), window.GetTitle());
    }
    wxTranslations::Set(nullptr);
    EXPECT_EQ(AboutWindowTitle(), "Merrow Quillmark Server Helper: About");
}

TEST(AboutGUI, ColoursAndFonts)
{
    CAboutGUI window;
    EXPECT_EQ(window.GetBackgroundColour(), kPanelGrey);
    EXPECT_EQ(window.GetForegroundColour(), kTextWhite);
    using C = AboutControl;
    const auto control = [&](C which) { return window.Control(which); };
    for (C label : {ModuleName(0), ModuleVersion(2), C::Guidance, C::AboutLine})
        EXPECT_EQ(control(label)->GetForegroundColour(), kTextWhite) << static_cast<int>(label);
    for (C button : {C::StartServerButton, C::OkButton})
    {
        EXPECT_EQ(control(button)->GetBackgroundColour(), kPanelGrey) << static_cast<int>(button);
        EXPECT_EQ(control(button)->GetForegroundColour(), kTextWhite) << static_cast<int>(button);
    }
    // Each group of small texts in the default font one point smaller, or
    // less where that group would not fit its places, but never below 6 pt;
    // the two columns and the two captions each share one size. The module
    // rows, whose columns are placed by measure, are never smaller.
    const auto size = [&](C which) { return control(which)->GetFont().GetFractionalPointSize(); };
    const double normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize();
    for (C text : {C::ModulesBox, ModuleName(0), C::Guidance, C::AboutLine})
    {
        EXPECT_LE(size(text), normal - 1) << static_cast<int>(text);
        EXPECT_GE(size(text), 6) << static_cast<int>(text);
    }
    for (std::size_t row = 0; row < kModuleRowCount; ++row)
    {
        EXPECT_EQ(size(ModuleName(row)), size(ModuleName(0))) << row;
        EXPECT_EQ(size(ModuleVersion(row)), size(ModuleName(0))) << row;
    }
    EXPECT_EQ(size(ModuleName(0)), normal - 1);
    EXPECT_EQ(size(C::ModulesBox), size(C::ServerBox));
    // The buttons keep the default where their labels fit.
    EXPECT_EQ(size(C::StartServerButton), size(C::OkButton));
    EXPECT_LE(size(C::StartServerButton), normal);
    EXPECT_GE(size(C::StartServerButton), size(ModuleName(0)));
}

TEST(AboutGUI, LabelsFitTheirTextInTheSmallerFont)
{
    CAboutGUI window;
    window.Show();
    for (AboutControl label : {ModuleName(0), ModuleVersion(0), ModuleName(2), ModuleVersion(2),
                               AboutControl::Guidance, AboutControl::AboutLine})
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
    ASSERT_TRUE(RefreshedIn(install, window));
    const Controls controls(window);
    EXPECT_EQ(Controls::Column(controls.versions), "Version: 1.0&2\n\nVersion: 1.0&2\n\nVersion: 1.0&2");
    for (const wxStaticText* version : controls.versions)
        EXPECT_EQ(version->GetSize(), version->GetBestSize());
}

// Each row is one line of its own, name and version side by side, the rows
// apart by more than a line and at most an empty line, all inside the
// Modules box and clear of its lines: a reader reviewing the window line by
// line meets one line a row and no empty line.
TEST(AboutGUI, ModuleRowsAreLinesOfTheirOwnInsideTheirBox)
{
    TempInstall install;
    install.AddModule("Quillmark 14.2.0.1187 (x64)\n");
    CAboutGUI window;
    ASSERT_TRUE(RefreshedIn(install, window));
    const Controls controls(window);
    wxClientDC dc(&window);
    dc.SetFont(controls.names[0]->GetFont());
    const int line = dc.GetTextExtent("X").y;
    // A label takes its font's measures once the toolkit styles it again.
    window.Show();
    ASSERT_TRUE(WaitFor("the rows to take their font", [&] {
        return std::all_of(controls.names.begin(), controls.names.end(),
                           [line](const wxStaticText* name) { return name->GetSize().y == line; });
    }));
    const wxRect box = window.Control(AboutControl::ModulesBox)->GetRect();
    for (std::size_t row = 0; row < kModuleRowCount; ++row)
    {
        const wxRect name = controls.names[row]->GetRect(), version = controls.versions[row]->GetRect();
        EXPECT_FALSE(controls.names[row]->GetLabelText().Contains("\n")) << row;
        EXPECT_EQ(name.y, version.y) << row;
        EXPECT_EQ(name.height, line) << row;
        // As wide as the column's widest row, as one label of the column was.
        EXPECT_EQ(name.width, controls.names[0]->GetSize().x) << row;
        EXPECT_EQ(version.width, controls.versions[0]->GetSize().x) << row;
        EXPECT_LT(name.GetRight(), version.x) << row;
        EXPECT_TRUE(box.Contains(name) && box.Contains(version))
            << row << " " << testing::PrintToString(name) << " " << testing::PrintToString(version);
        EXPECT_LT(version.GetBottom(), box.GetBottom() - 1) << row;
        EXPECT_LT(version.GetRight(), box.GetRight() - 1) << row;
        if (row > 0)
        {
            const int pitch = name.y - controls.names[row - 1]->GetPosition().y;
            EXPECT_GT(pitch, line) << row;
            EXPECT_LE(pitch, 2 * line) << row;
        }
    }
}

// A version longer than its column's room ends in an ellipsis inside the
// Modules box.
TEST(AboutGUI, AVersionLongerThanItsRoomEndsInAnEllipsis)
{
    const std::string version = "14.2." + std::string(300, '7');
    TempInstall install;
    install.AddModule("Quillmark " + version + "\n");
    CAboutGUI window;
    ASSERT_TRUE(RefreshedIn(install, window));
    window.Show();
    const Controls controls(window);
    const wxRect box = window.Control(AboutControl::ModulesBox)->GetRect();
    const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
    for (std::size_t row = 0; row < kModuleRowCount; ++row)
    {
        const wxString shown = controls.versions[row]->GetLabelText();
        EXPECT_TRUE(shown.StartsWith("Version: 14.2.777")) << shown;
        EXPECT_TRUE(shown.EndsWith(ellipsis)) << shown;
        EXPECT_LT(controls.versions[row]->GetRect().GetRight(), box.GetRight() - 1) << row;
    }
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
        ASSERT_TRUE(RefreshedIn(install, window));
        const std::vector<wxString> reports = CapturedLog::Active().Take();
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_TRUE(reports[0].Contains(wxString::FromUTF8(install.ModulePath()))) << reports[0];
        EXPECT_TRUE(reports[0].Contains(c.says)) << reports[0];
        EXPECT_EQ(Controls::Column(Controls(window).versions),
                  "Version: Access denied!\n\nVersion: Access denied!\n\nVersion: Access denied!")
            << c.what;
    }
}

TEST(AboutGUI, RefreshingTwiceGivesTheSameRows)
{
    TempInstall install;
    install.AddModule("Quillmark 2.5.1 (x64) INTERNAL\r\n");
    CAboutGUI window;
    ASSERT_TRUE(RefreshedIn(install, window, 2));
    const Controls controls(window);
    EXPECT_EQ(Controls::Column(controls.names),
              "Merrow Quillmark Server\n\nMerrow Tessivo Add-on CLI\n\nMerrow Quillmark Dispatcher");
    EXPECT_EQ(Controls::Column(controls.versions),
              "Version: 2.5.1 (x64) [IB]\n\nVersion: 2.5.1 (x64) [IB]\n\nVersion: 2.5.1 (x64) [IB]");
    for (const wxStaticText* version : controls.versions)
        EXPECT_EQ(version->GetSize(), version->GetBestSize());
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
