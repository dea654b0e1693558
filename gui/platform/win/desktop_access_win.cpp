// Windows, screen readers (Active Accessibility):
// - what a screen reader learns of the module rows: the name column named
//   with each module and its version, the version column left out (marked
//   invisible, without a name); the banner named.
// Left to Windows: everything else a control tells of itself.
#include "gui/desktop.h"

#include <wx/access.h>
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

void NameForScreenReaders(wxWindow& control, const wxString& name)
{
    SpeakAs(control, name, false);
}

void LeaveOutForScreenReaders(wxWindow& control)
{
    SpeakAs(control, wxString(), true);
}
