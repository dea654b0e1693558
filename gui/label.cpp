#include "gui/label.h"

#include "gui/colours.h"

#include <wx/toplevel.h>

CLabel::CLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position)
    : wxStaticText(parent, id, wxControl::EscapeMnemonics(text), position, wxDefaultSize, 0,
                   wxASCII_STR(wxStaticTextNameStr))
{
    SetForegroundColour(kTextWhite);
    // The toolkit fits a label when its text or font is set, but GTK 3
    // measures a new font only once the window is shown: the fit is made
    // again then.
    if (wxWindow* window = wxGetTopLevelParent(parent))
        window->Bind(wxEVT_SHOW, &CLabel::OnWindowShown, this);
}

void CLabel::OnWindowShown(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown())
        FitToText();
}

void CLabel::SetText(const wxString& text)
{
    SetLabelText(text);
}

void CLabel::FitToText()
{
    InvalidateBestSize();
    SetSize(GetBestSize());
}
