// Windows, the text scale and the window's place:
// - the text scale from the display's DPI (the process is aware of each
//   monitor's DPI, as the manifest declares), and a new one when the window
//   moves to a monitor of another DPI, in the older per-monitor form too;
//   fonts made for the DPI Windows told the window; the work area of the
//   window's monitor.
// Left to Windows: placement (a window is put where it is asked to be),
// minimising, and never maximising a window without a maximise box.
#include "gui/desktop.h"

#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/font.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <map>

double DesktopTextScale()
{
    const int resolution = wxGetDisplayPPI().y;
    return resolution > 96 ? resolution / 96.0 : 1.0;
}

void LetBeMinimised(wxTopLevelWindow&) {}

wxRect WorkAreaAt(const wxPoint& point)
{
    const int index = wxDisplay::GetFromPoint(point);
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

namespace
{
// The windows that follow a new DPI, and what each calls then.
std::map<wxWindowMSW*, std::function<void(double)>>& Followers()
{
    static std::map<wxWindowMSW*, std::function<void(double)>> followers;
    return followers;
}

// The DPI Windows last told each window, where it differs from the toolkit's.
std::map<const wxWindowMSW*, int>& ToldDpis()
{
    static std::map<const wxWindowMSW*, int> told;
    return told;
}

void FollowNewDpi(wxWindowMSW& window, int dpi)
{
    const auto follower = Followers().find(&window);
    if (follower == Followers().end())
        return;
    const std::function<void(double)> changed = follower->second;
    const double scale = dpi / 96.0;
    window.CallAfter([changed, scale] { changed(scale); });
}

// Reached only where the toolkit has left the message alone: it follows a
// new DPI itself for processes aware of each monitor's DPI in the per-monitor
// V2 form only, while Windows sends the message in the older form too.
bool OnDpiChangedLeftAlone(wxWindowMSW* window, WXUINT, WXWPARAM wParam, WXLPARAM lParam)
{
    if (!window || Followers().count(window) == 0 || !lParam)
        return false;
    const int dpi = HIWORD(wParam);
    ToldDpis()[window] = dpi;
    const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
    window->SetSize(suggested.left, suggested.top, suggested.right - suggested.left,
                    suggested.bottom - suggested.top);
    FollowNewDpi(*window, dpi);
    return true;
}
}

wxFont DesktopGuiFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

double FontScaleFor(const wxWindow& window, double textScale)
{
    const auto told = ToldDpis().find(&window);
    const int dpi = told != ToldDpis().end() ? told->second : static_cast<int>(std::lround(textScale * 96));
    return static_cast<double>(std::max(96, dpi)) / std::max(96, window.GetDPI().y);
}

void FollowTextScaleChanges(wxTopLevelWindow& window, std::function<void(double)> changed)
{
    static const bool registered = wxWindow::MSWRegisterMessageHandler(WM_DPICHANGED, OnDpiChangedLeftAlone);
    (void)registered;
    Followers()[&window] = std::move(changed);
    window.Bind(wxEVT_DESTROY, [&window](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == &window)
        {
            Followers().erase(&window);
            ToldDpis().erase(&window);
        }
    });
    window.Bind(wxEVT_DPI_CHANGED, [&window](wxDPIChangedEvent& event) {
        event.Skip();
        // Laid out once the toolkit has moved the window to the rectangle
        // Windows suggests for the new monitor.
        ToldDpis().erase(&window);
        FollowNewDpi(window, event.GetNewDPI().y);
    });
}

void KeepFirstPlacement(wxTopLevelWindow&, const wxRect&) {}

wxSize ToolkitSizeForFrame(wxTopLevelWindow&, const wxSize& frameSize)
{
    return frameSize;
}

void KeepFromBeingMaximised(wxTopLevelWindow&, const wxRect&) {}
