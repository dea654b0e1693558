// Windows:
// - the text scale from the display's DPI as the process sees it: 96 for a
//   DPI-unaware process (the manifest's choice), whose window Windows
//   stretches as a whole; the real DPI where the process is DPI-aware, as
//   every process is under Wine.
// - what a screen reader learns of the module rows: the name column named
//   with each module and its version, the version column left out (marked
//   invisible, without a name), through Active Accessibility;
// Left to Windows: placement (a window is put where it is asked to be),
// measuring text (at once), stacking an owned box above its owner.
#include "gui/desktop.h"

#include <wx/access.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace
{
// What a screen reader is told of a control in place of what Windows would
// tell from the control itself; everything else is still Windows' own.
class CSpokenAs : public wxAccessible
{
public:
    CSpokenAs(wxWindow* control, const wxString& name, bool leftOut)
        : wxAccessible(control), m_name(name), m_leftOut(leftOut)
    {
    }

    void SetSpokenName(const wxString& name) { m_name = name; }

    wxAccStatus GetName(int childId, wxString* name) override
    {
        if (childId != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *name = m_name;
        return wxACC_OK;
    }

    wxAccStatus GetState(int childId, long* state) override
    {
        if (childId != wxACC_SELF || !m_leftOut)
            return wxACC_NOT_IMPLEMENTED;
        *state = wxACC_STATE_SYSTEM_INVISIBLE | wxACC_STATE_SYSTEM_READONLY;
        return wxACC_OK;
    }

private:
    wxString m_name;
    bool m_leftOut;
};

void SpeakAs(wxWindow& control, const wxString& name, bool leftOut)
{
    if (auto* spoken = dynamic_cast<CSpokenAs*>(control.GetAccessible()))
        spoken->SetSpokenName(name);
    else
        control.SetAccessible(new CSpokenAs(&control, name, leftOut));
}
}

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

void FollowTextScaleChanges(wxTopLevelWindow& window, std::function<void()> changed)
{
    window.Bind(wxEVT_DPI_CHANGED, [&window, changed](wxDPIChangedEvent&) {
        // Laid out once Windows has moved the window to its new monitor.
        window.CallAfter(changed);
    });
}

void KeepFirstPlacement(wxTopLevelWindow&, const wxRect&) {}

void RefitWhenShown(wxStaticText&) {}

void DrawOwnEdgesAndFocus(wxTopLevelWindow&) {}

void KeepFromBeingMaximised(wxTopLevelWindow&, const wxRect&) {}

void NameForScreenReaders(wxWindow& control, const wxString& name)
{
    SpeakAs(control, name, false);
}

void LeaveOutForScreenReaders(wxWindow& control)
{
    SpeakAs(control, wxString(), true);
}

void LetBoxesStackAbove(wxDialog&) {}

void IgnoreKeysBeforeBoxesAreSeen(wxDialog&) {}
