/*
 * Computes a label's best size in three steps: the toolkit's measure of the text, kept until text
 * or font changes; that width plus slack, limited by the room; and the widest such width in the
 * column. Both best-size overrides answer from the last step. Whatever changes an input must drop
 * the toolkit's cached best size as well, or the old size stays in use.
 */
#include "gui/label.h"

#include "gui/colours.h"
#include "gui/desktop.h"

#include <algorithm>
#include <utility>

CLabel::CLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position, long style)
    : wxStaticText(parent, id, wxControl::EscapeMnemonics(text), position, wxDefaultSize, style,
                   wxASCII_STR(wxStaticTextNameStr))
{
    SetForegroundColour(kTextWhite);
    // The toolkit fits a label itself when its text or its font is set.
    RefitWhenShownOrRestyled(*this);
    // The helper's texts name no control: each is read with the window.
    ReadWithTheWindowByScreenReaders(*this);
}

void CLabel::SetRoomWidth(int width)
{
    m_roomWidth = width;
    InvalidateBestSize();
}

void CLabel::ShareWidthWith(std::vector<CLabel*> column)
{
    m_column = std::move(column);
    InvalidateBestSize();
}

void CLabel::Refit()
{
    Remeasure();
    // A label without a column is fitted alone; otherwise all are resized, since a new text here
    // can change the shared width.
    for (CLabel* label : m_column.empty() ? std::vector<CLabel*>{this} : m_column)
    {
        label->InvalidateBestSize();
        label->SetSize(label->GetBestSize());
    }
}

wxSize CLabel::TextSize() const
{
    if (m_textSize == wxDefaultSize)
    {
        const wxSize client = wxStaticText::DoGetBestClientSize();
        // wxDefaultSize from the client measure means that the port does not use it, so the whole
        // size is measured instead.
        m_measuresClient = client != wxDefaultSize;
        m_textSize = m_measuresClient ? client : wxStaticText::DoGetBestSize();
    }
    return m_textSize;
}

void CLabel::Remeasure()
{
    m_textSize = wxDefaultSize;
    InvalidateBestSize();
}

wxSize CLabel::OwnBestSize() const
{
    wxSize best = TextSize();
    // The slack is a fiftieth, rounded up: a text 120 wide gives 123. A room of 122 limits that to
    // 122, while a room of 100 still leaves 120.
    const int wider = best.x + (best.x + 49) / 50;
    best.x = m_roomWidth > 0 ? std::max(best.x, std::min(wider, m_roomWidth)) : wider;
    return best;
}

wxSize CLabel::ColumnBestSize() const
{
    wxSize best = OwnBestSize();
    // Asking for OwnBestSize, not ColumnBestSize, keeps labels that list each other from recursing
    // without end.
    for (const CLabel* other : m_column)
        if (other != this)
            best.x = std::max(best.x, other->OwnBestSize().x);
    return best;
}

wxSize CLabel::DoGetBestClientSize() const
{
    // Called for its side effect: m_measuresClient is settled only once the text has been
    // measured.
    TextSize();
    return m_measuresClient ? ColumnBestSize() : wxDefaultSize;
}

wxSize CLabel::DoGetBestSize() const
{
    return ColumnBestSize();
}

bool CLabel::SetFont(const wxFont& font)
{
    if (!wxControl::SetFont(font))
        return false;
    Remeasure();
    AutoResizeIfNecessary();
    return true;
}

void CLabel::SetLabel(const wxString& label)
{
    // The old measure goes first, because the base call may fit the label at once.
    Remeasure();
    wxStaticText::SetLabel(label);
}
