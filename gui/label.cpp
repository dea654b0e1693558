#include "gui/label.h"

#include "gui/colours.h"
#include "gui/desktop.h"

#include <algorithm>

CLabel::CLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position)
    : wxStaticText(parent, id, wxControl::EscapeMnemonics(text), position, wxDefaultSize, 0,
                   wxASCII_STR(wxStaticTextNameStr))
{
    SetForegroundColour(kTextWhite);
    // The toolkit fits a label itself when its text or its font is set.
    RefitWhenShown(*this);
}

void CLabel::SetRoomWidth(int width)
{
    m_roomWidth = width;
    InvalidateBestSize();
}

wxSize CLabel::DoGetBestSize() const
{
    wxSize best = wxStaticText::DoGetBestSize();
    const int wider = best.x + (best.x + 49) / 50;
    best.x = m_roomWidth > 0 ? std::max(best.x, std::min(wider, m_roomWidth)) : wider;
    return best;
}

bool CLabel::SetFont(const wxFont& font)
{
    if (!wxControl::SetFont(font))
        return false;
    AutoResizeIfNecessary();
    return true;
}
