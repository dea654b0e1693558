// Windows, the text scale and the window's place:
// - the text scale from the display's DPI (the process is aware of each
//   monitor's DPI, as the manifest declares), and a new one when the window
//   moves to a monitor of another DPI; the work area of the window's monitor.
// Left to Windows: placement (a window is put where it is asked to be),
// minimising, and never maximising a window without a maximise box.
#include "gui/desktop.h"

#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>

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

void FollowTextScaleChanges(wxTopLevelWindow& window, std::function<void(double)> changed)
{
    window.Bind(wxEVT_DPI_CHANGED, [&window, changed](wxDPIChangedEvent& event) {
        event.Skip();
        // Laid out once the toolkit has moved the window to the rectangle
        // Windows suggests for the new monitor.
        const double scale = event.GetNewDPI().y / 96.0;
        window.CallAfter([changed, scale] { changed(scale); });
    });
}

void KeepFirstPlacement(wxTopLevelWindow&, const wxRect&) {}

wxSize ToolkitSizeForFrame(wxTopLevelWindow&, const wxSize& frameSize)
{
    return frameSize;
}

void KeepFromBeingMaximised(wxTopLevelWindow&, const wxRect&) {}
