#pragma once

#include "gui/modal_run_boxes.h"

#include <wx/dialog.h>

#include <chrono>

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
    void OnMovedOrSized(wxEvent& event);
    void ApplyPlacement();
    void CorrectPlacement();

    wxRect m_placement;
    CModalRunBoxes m_runBoxes{*this};
    int m_correctionsLeft = 0;
    std::chrono::steady_clock::time_point m_correctionsEnd;
};
