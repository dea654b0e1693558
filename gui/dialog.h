#pragma once

#include "gui/modal_run_boxes.h"

#include <wx/dialog.h>

// The dark, fixed-size dialog that every window of the helper is built on.
class CDialog : public wxDialog
{
public:
    CDialog(const wxString& title, const wxRect& rect, long extraStyle);
    ~CDialog() override;

    // Derived dialogs call this from their paint handler.
    void PaintBackground();

private:
    void OnShown(wxShowEvent& event);

    CModalRunBoxes m_runBoxes{*this};
};
