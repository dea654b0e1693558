#pragma once

// The toolkit's button face, chosen in CMakeLists.txt's platform block:
// gui/platform/gtk/button_face.h or gui/platform/win/button_face.h.
#include QUILLMARK_BUTTON_FACE_H

#include <algorithm>
#include <cmath>

// The focus mark's width and how far inside the button's edge its inner side
// is, for a layout `layoutScale` times its 96-DPI size: 2 pixels 4 inside at
// 96 DPI, growing with the layout and never thinner than 2 pixels, so that it
// stays as visible (a focus indicator of at least 2 pixels) and as clear of
// the label as the layout drawn.
inline int FocusMarkWidth(double layoutScale)
{
    return std::max(2, static_cast<int>(std::lround(layoutScale)));
}
inline int FocusMarkInset(double layoutScale)
{
    return static_cast<int>(std::lround(4 * layoutScale));
}

// A push button with the panel's grey face and a white label.
class CButton : public CButtonFace
{
public:
    CButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
            const wxSize& size);
};
