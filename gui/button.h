#pragma once

// The toolkit's button face, chosen in CMakeLists.txt's platform block:
// gui/platform/gtk/button_face.h or gui/platform/win/button_face.h.
#include QUILLMARK_BUTTON_FACE_H

// A push button with the panel's grey face and a white label.
class CButton : public CButtonFace
{
public:
    CButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
            const wxSize& size);
};
