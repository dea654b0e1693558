#pragma once

#include "button_face.h"

// A push button with the panel's grey face and a white label.
class CButton : public CButtonFace
{
public:
    CButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
            const wxSize& size);
};
