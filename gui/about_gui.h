#pragma once

#include "gui/about_layout.h"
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
    explicit CAboutGUI(double resolutionScale);
    CAboutGUI(const AboutLayout& layout, double resolutionScale);

    struct ModuleRow
    {
        wxString name;
        wxString version;   // what follows "Version: "
        // The version column's text for the row, as shown and as copied.
        wxString Shown() const;
    };
    void ShowRows();
    // The rows one above the other, the layout's pitch apart, each version
    // cut to its column's room.
    void PlaceRows();
    void AddRow(const wxString& name, const ProbeResult& probe);
    // The layout for the desktop's text scale and font size, the work area at
    // `origin`, the window's frame and the texts as they measure.
    AboutLayout LayoutAt(double resolutionScale, const wxPoint& origin);
    // Every control placed and every text set in its size as `layout` says.
    void ApplyLayout(const AboutLayout& layout);
    // The controls where the layout puts them; the banner drawn anew where
    // its place differs from `previous`'s.
    void PlaceControls(const AboutLayout& previous);
    // Each group of texts in the size the layout gives it.
    void SetTextSizes();
    // The window laid out again where it is now, for a new text scale, a new
    // work area or a restore from minimised; a minimised window is laid out
    // as it is restored.
    void LayOutAnew(double resolutionScale);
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
    double m_resolutionScale;   // how much larger than at 96 DPI the desktop draws text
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

// The window's title: the product's helper, "About" as translated. A second
// helper finds the first one's window by it.
wxString AboutWindowTitle();

extern const wxString kGuidanceText;
extern const wxString kAboutLine;
