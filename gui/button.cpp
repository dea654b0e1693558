/*
 * Creates the platform's button face with no style flags, then gives it the dark palette's face
 * and label colours.
 */
#include "gui/button.h"

#include "gui/colours.h"

CButton::CButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
                 const wxSize& size)
    : CButtonFace(parent, id, label, position, size, 0, wxDefaultValidator,
               wxASCII_STR(wxButtonNameStr))
{
    SetBackgroundColour(kPanelGrey);
    SetForegroundColour(kTextWhite);
}
