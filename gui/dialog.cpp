#include "gui/dialog.h"

#include "gui/colours.h"
#include "gui/paint_frame.h"

#include <wx/dcclient.h>

namespace
{
constexpr long kFixedDialogStyle = wxMINIMIZE_BOX | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
}

CDialog::CDialog(const wxString& title, const wxRect& rect, long extraStyle)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, rect.GetSize(),
               extraStyle | kFixedDialogStyle, wxASCII_STR(wxDialogNameStr)),
      m_placement(rect)
{
    SetBackgroundColour(kPanelGrey);
    SetForegroundColour(kTextWhite);
    ApplyPlacement();
    Bind(wxEVT_SHOW, &CDialog::OnShown, this);
    Bind(wxEVT_MOVE, &CDialog::OnMovedOrSized, this);
    Bind(wxEVT_SIZE, &CDialog::OnMovedOrSized, this);
}

void CDialog::ApplyPlacement()
{
    SetSize(m_placement.x, m_placement.y, m_placement.width, m_placement.height, wxSIZE_AUTO);
}

// A window manager places a new window itself and tells the toolkit the size
// of its frame only after mapping, so the first placement can come out
// elsewhere and a few pixels short. The placement is asked for again, a few
// times at most and only just after showing, so that a manager which insists
// on its own wins in the end and a later move by the user stays.
void CDialog::OnShown(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown())
    {
        m_runBoxes.OnDialogShown();
        m_correctionsLeft = 4;
        m_correctionsEnd = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        CallAfter(&CDialog::CorrectPlacement);
    }
}

void CDialog::OnMovedOrSized(wxEvent& event)
{
    event.Skip();
    if (m_correctionsLeft > 0)
        CallAfter(&CDialog::CorrectPlacement);
}

void CDialog::CorrectPlacement()
{
    if (m_correctionsLeft <= 0 || !IsShown() || std::chrono::steady_clock::now() > m_correctionsEnd ||
        GetRect() == m_placement)
        return;
    --m_correctionsLeft;
    ApplyPlacement();
}

CDialog::~CDialog() = default;

void CDialog::PaintBackground()
{
    const wxRect outer = GetRect();
    const wxRect area(0, 0, outer.width, outer.height);
    wxPaintDC dc(this);
    PaintFrame(dc, area, outer, GetBackgroundColour());
}
