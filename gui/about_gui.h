#pragma once

#include "gui/dialog.h"

#include <array>
#include <set>
#include <utility>
#include <vector>

class CButton;
class CLabel;
class CVersionProbes;
struct ProbeResult;
class wxCommandEvent;
class wxIconizeEvent;
class wxPaintEvent;
class wxSizeEvent;

// Where the window and each of its controls sit, in the pixels of a 96-DPI
// desktop, for which the layout was drawn. Building the window and fitting its
// texts both read it; a desktop that draws its text larger gets it scaled.
// No desktop draws its text four times as large as a 96-DPI one; a setting
// that says so is bounded here (and by the screen before that). A work area
// smaller than the drawn window shrinks the layout, no further than to half.
inline constexpr double kMaxLayoutScale = 4.0;
inline constexpr double kMinLayoutScale = 0.5;

// What a window's frame (caption and borders) adds to its client area, where
// the desktop draws its text, and at the 96 DPI the layout was drawn for. The
// layout's window is the outer rectangle, so the client area it was drawn
// with is its size less the frame at 96 DPI; where the frame grows faster
// than the layout (Windows' caption at a DPI the work area bounds), the
// client area would fall short of the layout's.
struct FrameSizes
{
    wxSize atDesktop;
    wxSize atDrawnDpi;
};

struct AboutLayout
{
    double scale = 1.0;
    wxRect window{50, 50, 644, 580};
    wxRect banner{0, 0, 644, 318};
    wxRect modulesBox{10, 325, 625, 80};
    wxPoint nameColumn{20, 340};
    wxPoint versionColumn{150, 340};
    wxRect serverBox{10, 420, 625, 85};
    wxPoint guidance{20, 440};
    wxRect startServerButton{510, 475, 120, 20};
    wxRect okButton{510, 513, 120, 23};
    int aboutLineLeft = 10;
    int aboutLineAboveBottom = 14;   // from the top of the about line to the client area's bottom

    // The table at `scale` times its size, each value rounded to a pixel.
    static AboutLayout Scaled(double scale);
    // The table for a desktop that draws text `textScale` times as large as
    // a 96-DPI one, on a monitor whose work area (what panels and docks
    // leave) is `workArea`: scaled by `textScale`, but no further than lets
    // the whole window, and the layout's client area inside the frame of
    // `frame`, fit the work area (below 1 where the work area is smaller
    // than the drawn window, down to kMinLayoutScale), and moved in where its
    // place would put it partly outside. An empty work area (not known)
    // bounds nothing but the scale itself, which stays between 1 and
    // kMaxLayoutScale.
    static AboutLayout ForDesktop(double textScale, const wxRect& workArea);
    // The same for a window that is at `origin` already: it stays there
    // where it fits.
    static AboutLayout ForDesktop(double textScale, const wxRect& workArea, const wxPoint& origin,
                                  const FrameSizes& frame = {});

    int AboutLineTop(int clientHeight) const { return clientHeight - aboutLineAboveBottom; }
};

// The window ids the event table binds. They are plain ids, not the stock
// wxID_OK, so that the toolkit's own dialog handling never acts for the
// buttons: a click reaches the table's handler and nothing else.
enum AboutId : int
{
    kOkButtonId = 0,
    kStartServerButtonId = 2,
};

// The window's controls, for the code that reads them back (tests included),
// in creation order, which is also the keyboard's tab order. Each module row
// is two labels, its name and its version, so that a reader reviewing the
// window line by line meets one line a row and no empty line between rows.
enum class AboutControl
{
    Banner,
    ModulesBox,
    FirstModuleName,
    FirstModuleVersion,
    SecondModuleName,
    SecondModuleVersion,
    ThirdModuleName,
    ThirdModuleVersion,
    ServerBox,
    Guidance,
    StartServerButton,
    OkButton,
    AboutLine,
};
inline constexpr std::size_t kAboutControlCount = 13;
inline constexpr std::size_t kModuleRowCount = 3;

constexpr AboutControl ModuleName(std::size_t row)
{
    return static_cast<AboutControl>(static_cast<std::size_t>(AboutControl::FirstModuleName) + 2 * row);
}

constexpr AboutControl ModuleVersion(std::size_t row)
{
    return static_cast<AboutControl>(static_cast<std::size_t>(AboutControl::FirstModuleVersion) + 2 * row);
}

// The helper's one window: banner, module rows, server guidance and buttons.
// The helper's classes carry a C, and the windows built on CDialog end in GUI.
class CAboutGUI : public CDialog
{
public:
    CAboutGUI();

    // Fills the module rows anew, one run of the command-line module each,
    // the runs side by side. Kept for the tests, which refresh a window that
    // is up: the helper itself starts its runs before the toolkit and fills
    // the rows from them (the overload below).
    void RefreshModules();
    // The same from runs started earlier, one for each row, in row order.
    void RefreshModules(CVersionProbes& started);

    wxWindow* Control(AboutControl control) const { return m_controls[static_cast<std::size_t>(control)]; }

private:
    explicit CAboutGUI(double textScale);
    CAboutGUI(const AboutLayout& layout, double textScale);

    struct ModuleRow
    {
        wxString name;
        wxString version;   // what follows "Version: "
        // The version column's text for the row, as shown and as copied.
        wxString Shown() const;
    };
    void ShowRows();
    // The rows one above the other, as far apart as the lines of one text in
    // their font with an empty line between.
    void PlaceRows();
    void AddRow(const wxString& name, const ProbeResult& probe);
    void FitFonts();
    void PlaceControls();
    // The layout for the desktop's text scale and font size, the work area at
    // `origin` and the window's frame.
    AboutLayout LayoutAt(double textScale, const wxPoint& origin) const;
    // A new layout for the desktop's new text size, where the window is now.
    void FollowTextScale(double textScale);
    // A new layout for a new work area or screen, where the window is now,
    // where the layout it had no longer fits.
    void FollowWorkArea();

    void OnHide(wxCommandEvent& event);
    void OnStartServer(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnResized(wxSizeEvent& event);
    void OnIconized(wxIconizeEvent& event);
    void OnCopy(wxCommandEvent& event);

    AboutLayout m_layout;
    double m_textScale;   // how much larger than at 96 DPI the desktop draws text
    bool m_layOutWhenRestored = false;
    std::array<wxWindow*, kAboutControlCount> m_controls{};
    CButton* m_okButton = nullptr;
    std::array<CLabel*, kModuleRowCount> m_names{};
    std::array<CLabel*, kModuleRowCount> m_versions{};
    std::vector<ModuleRow> m_rows;
    // The failures reported in this refresh.
    std::set<wxString> m_reportedFailures;

    wxDECLARE_EVENT_TABLE();
};

// What Ctrl+C copies, for a user who must quote a version to support: the
// window's title, one line per module row as the row shows it ("name:
// Version: ..."), the about line. Lines end in '\n'; the clipboard gives them
// the platform's line ends.
wxString CopiedSummary(const wxString& title, const std::vector<std::pair<wxString, wxString>>& rows,
                       const wxString& aboutLine);

// The module rows' display names, in display order.
const std::vector<wxString>& ModuleDisplayNames();

extern const wxString kGuidanceText;
extern const wxString kAboutLine;
