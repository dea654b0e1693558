// Windows, screen readers (Active Accessibility):
// - what a screen reader learns of the module rows: each row's name label
//   named with the module and its version, the version labels left out
//   (marked invisible, without a name); the banner named; Start Server
//   described.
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
    explicit CSpokenAs(wxWindow* control) : wxAccessible(control) {}

    void SetSpokenName(const wxString& name, bool leftOut)
    {
        m_name = name;
        m_named = true;
        m_leftOut = leftOut;
    }
    void SetDescription(const wxString& description) { m_description = description; }

    wxAccStatus GetName(int childId, wxString* name) override
    {
        if (childId != wxACC_SELF || !m_named)
            return wxACC_NOT_IMPLEMENTED;
        *name = m_name;
        return wxACC_OK;
    }

    wxAccStatus GetDescription(int childId, wxString* description) override
    {
        if (childId != wxACC_SELF || m_description.empty())
            return wxACC_NOT_IMPLEMENTED;
        *description = m_description;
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
    bool m_named = false;
    bool m_leftOut = false;
    wxString m_description;
};

CSpokenAs& SpokenAs(wxWindow& control)
{
    if (auto* spoken = dynamic_cast<CSpokenAs*>(control.GetAccessible()))
        return *spoken;
    auto* spoken = new CSpokenAs(&control);
    control.SetAccessible(spoken);
    return *spoken;
}
}

void NameForScreenReaders(wxWindow& control, const wxString& name)
{
    SpokenAs(control).SetSpokenName(name, false);
}

void LeaveOutForScreenReaders(wxWindow& control)
{
    SpokenAs(control).SetSpokenName(wxString(), true);
}

void DescribeForScreenReaders(wxWindow& control, const wxString& description)
{
    SpokenAs(control).SetDescription(description);
}

void ReadWithTheWindowByScreenReaders(wxWindow&) {}

void AnnounceMnemonicToScreenReaders(wxWindow&) {}

void PresentAsDialogToScreenReaders(wxTopLevelWindow&) {}

void PresentBoxesToScreenReaders() {}

void LetScreenReadersJoin() {}
