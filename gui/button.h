#pragma once

#include <wx/button.h>

class CButton : public wxButton
{
public:
    CButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
            const wxSize& size);
};
