#include "gui/label.h"

#include "gui/colours.h"
#include "gui/desktop.h"

CLabel::CLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position)
    : wxStaticText(parent, id, wxControl::EscapeMnemonics(text), position, wxDefaultSize, 0,
                   wxASCII_STR(wxStaticTextNameStr))
{
    SetForegroundColour(kTextWhite);
    // The toolkit fits a label itself when its text or its font is set.
    RefitWhenShown(*this);
}

bool CLabel::SetFont(const wxFont& font)
{
    if (!wxControl::SetFont(font))
        return false;
    AutoResizeIfNecessary();
    return true;
}
