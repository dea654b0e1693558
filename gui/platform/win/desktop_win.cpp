// Windows:
// - the text scale from the display's DPI as the process sees it: 96 for a
//   DPI-unaware process (the manifest's choice), whose window Windows
//   stretches as a whole; the real DPI where the process is DPI-aware, as
//   every process is under Wine.
// Left to Windows: placement (a window is put where it is asked to be),
// measuring text (at once), stacking an owned box above its owner.
#include "gui/desktop.h"

#include <wx/gdicmn.h>

double DesktopTextScale()
{
    const int resolution = wxGetDisplayPPI().y;
    return resolution > 96 ? resolution / 96.0 : 1.0;
}

void LetBeMinimised(wxTopLevelWindow&) {}

void KeepFirstPlacement(wxTopLevelWindow&, const wxRect&) {}

void RefitWhenShown(wxStaticText&) {}

void DrawOwnEdgesAndFocus(wxTopLevelWindow&) {}

void KeepFromBeingMaximised(wxTopLevelWindow&, const wxSize&) {}

void NameForScreenReaders(wxWindow&, const wxString&) {}

void LeaveOutForScreenReaders(wxWindow&) {}

void LetBoxesStackAbove(wxDialog&) {}

void IgnoreKeysBeforeBoxesAreSeen(wxDialog&) {}
