/*
 * Runs a dialog whose placement, layout scale and palette are shared state: construction and later
 * changes store them, and painting reads them back. The constructor sets colours and size before
 * it hands the window to the desktop helpers and binds its events. Show and close events go on to
 * the run-boxes member, which can put a close off. A new palette or placement ends in Refresh, so
 * the frame is drawn again from the stored values.
 */
#include "gui/dialog.h"

#include "gui/colours.h"
#include "gui/paint_frame.h"
#include "gui/desktop.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/statbmp.h>

namespace
{
constexpr long kFixedDialogStyle = wxMINIMIZE_BOX | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
}

CDialog::CDialog(const wxString& title, const wxRect& rect, long extraStyle, double layoutScale)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, rect.GetSize(),
               extraStyle | kFixedDialogStyle, wxASCII_STR(wxDialogNameStr))
{
    SetBackgroundColour(m_palette.panel);
    SetForegroundColour(m_palette.text);
    SetPlacement(rect, layoutScale);
    LetBeMinimised(*this);
    PresentAsDialogToScreenReaders(*this);
    KeepFirstPlacement(*this, m_placement);
    Bind(wxEVT_SHOW, &CDialog::OnShown, this);
    Bind(wxEVT_CLOSE_WINDOW, &CDialog::OnCloseRequested, this);
    KeepFromBeingMaximised(*this, m_placement);
}

void CDialog::OnCloseRequested(wxCloseEvent& event)
{
    // A close that cannot be vetoed skips MayCloseNow, so it leaves no pending close behind.
    if (event.CanVeto() && !m_runBoxes.MayCloseNow())
    {
        event.Veto();
        return;
    }
    event.Skip();
}

void CDialog::SetPlacement(const wxRect& rect, double layoutScale)
{
    m_placement = rect;
    m_layoutScale = layoutScale;
    // m_placement keeps the rectangle as asked for; only the size given to the toolkit is
    // converted.
    const wxSize size = ToolkitSizeForFrame(*this, rect.GetSize());
    SetSize(rect.x, rect.y, size.x, size.y, wxSIZE_AUTO);
    Refresh();
}

void CDialog::OnShown(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown())
        m_runBoxes.OnDialogShown();
}

CDialog::~CDialog() = default;

namespace
{
Palette PaletteForDesktop()
{
    const std::optional<ContrastColours> contrast = DesktopHighContrast();
    return contrast ? HighContrastPalette(contrast->background, contrast->text) : DarkPalette();
}
}

void CDialog::FollowDesktopColours()
{
    ApplyPalette(PaletteForDesktop());
    FollowHighContrastChanges(*this, [this] { ApplyPalette(PaletteForDesktop()); });
}

void CDialog::ApplyPalette(const Palette& palette)
{
    // m_palette starts as the dark one, so on a desktop without high contrast the first call ends
    // here and the controls keep the colours they were made with.
    if (palette == m_palette)
        return;
    m_palette = palette;
    SetBackgroundColour(palette.panel);
    SetForegroundColour(palette.text);
    for (wxWindow* child : GetChildren())
    {
        // Only direct children are visited. Bitmaps are left alone, and buttons alone also take
        // the panel colour as background.
        if (dynamic_cast<wxStaticBitmap*>(child))
            continue;
        if (dynamic_cast<wxButton*>(child))
            child->SetBackgroundColour(palette.panel);
        child->SetForegroundColour(palette.text);
        child->Refresh();
    }
    ColourEdgesFocusAndTexts(*this, palette);
    Refresh();
}

void CDialog::PaintBackground()
{
    wxRect outer = GetRect();
    wxPaintDC dc(this);
    // The frame was drawn for a 96-DPI desktop; where the layout is scaled,
    // so is the frame.
    const double scale = m_layoutScale;
    if (scale != 1.0)
    {
        // From here on drawing is in logical units, so the outer rectangle must be converted too:
        // at scale 1.5 a window 600 pixels wide becomes 400 units, and a 9-unit strip covers about
        // 13.5 pixels.
        dc.SetUserScale(scale, scale);
        outer = wxRect(dc.DeviceToLogicalX(outer.x), dc.DeviceToLogicalY(outer.y),
                       dc.DeviceToLogicalXRel(outer.width), dc.DeviceToLogicalYRel(outer.height));
    }
    const wxRect area(0, 0, outer.width, outer.height);
    PaintFrame(dc, area, outer, m_palette.panel, m_palette.frame);
}
