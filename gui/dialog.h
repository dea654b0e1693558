#pragma once

#include "gui/colours.h"
#include "gui/modal_run_boxes.h"

#include <wx/dialog.h>

// The dark, fixed-size dialog that every window of the helper is built on.
class CDialog : public wxDialog
{
public:
    // `layoutScale`: how much larger than drawn for 96 DPI the layout is; the
    // painted frame follows it.
    CDialog(const wxString& title, const wxRect& rect, long extraStyle, double layoutScale = 1.0);
    ~CDialog() override;

    // Derived dialogs call this from their paint handler.
    void PaintBackground();

protected:
    // Called once the controls are made: the window takes the desktop's
    // colours where it asks for high contrast, the dark look otherwise, now
    // and whenever the desktop changes them.
    void FollowDesktopColours();

    // A new place and size for the window, and the scale of its layout, which
    // the painted frame follows (a new layout after a change of the
    // desktop's text size). The window's fixed size is kept from then on.
    void SetPlacement(const wxRect& rect, double layoutScale);

private:
    void OnShown(wxShowEvent& event);
    void OnCloseRequested(wxCloseEvent& event);
    void ApplyPalette(const Palette& palette);

    wxRect m_placement;
    double m_layoutScale = 1.0;
    Palette m_palette = DarkPalette();

    CModalRunBoxes m_runBoxes{*this};
};
