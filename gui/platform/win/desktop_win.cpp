// Windows:
// - the text scale from the display's DPI (the process is aware of each
//   monitor's DPI, as the manifest declares), and a new one when the window
//   moves to a monitor of another DPI; the work area of the window's monitor;
// - pictures shown at the size of their place, not scaled again;
// - what a screen reader learns of the module rows: the name column named
//   with each module and its version, the version column left out (marked
//   invisible, without a name), through Active Accessibility;
// Left to Windows: placement (a window is put where it is asked to be),
// measuring text (at once), stacking an owned box above its owner.
#include "gui/desktop.h"

#include <wx/access.h>
#include <wx/bmpbndl.h>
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

namespace
{
// One picture, handed over at its own size whatever scale is asked for.
class CPictureAsItIs : public wxBitmapBundleImpl
{
public:
    explicit CPictureAsItIs(const wxBitmap& picture) : m_picture(picture) {}

    wxSize GetDefaultSize() const override { return m_picture.GetSize(); }
    wxSize GetPreferredBitmapSizeAtScale(double) const override { return m_picture.GetSize(); }
    wxBitmap GetBitmap(const wxSize& size) override
    {
        if (size == m_picture.GetSize() || !size.IsFullySpecified() || size.x <= 0 || size.y <= 0)
            return m_picture;
        return wxBitmap(m_picture.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_BICUBIC));
    }

private:
    wxBitmap m_picture;
};
}

wxBitmapBundle PictureForItsPlace(const wxBitmap& picture)
{
    return wxBitmapBundle::FromImpl(new CPictureAsItIs(picture));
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
