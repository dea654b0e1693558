#pragma once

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
    // A new place and size for the window, and the scale of its layout, which
    // the painted frame follows (a new layout after a change of the
    // desktop's text size). The window's fixed size is kept from then on.
    void SetPlacement(const wxRect& rect, double layoutScale);

private:
    void OnShown(wxShowEvent& event);
    void OnCloseRequested(wxCloseEvent& event);

    wxRect m_placement;
    double m_layoutScale = 1.0;

    CModalRunBoxes m_runBoxes{*this};
};
