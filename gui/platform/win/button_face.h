#pragma once

#include <wx/button.h>

class wxDC;

// The toolkit draws a coloured button itself (owner-drawn), but with visual
// styles on it leaves the themed light face in the "hot" state, under the
// pointer, so a white label vanishes there. This face draws the button's own
// colours in every state: at rest, under the pointer, pressed, focused (with a
// focus rectangle) and as the default button (with a heavier border).
class CButtonFace : public wxButton
{
public:
    using wxButton::wxButton;

    // The scale of the window's layout, which the focus rectangle follows
    // (the label is fitted to the button at that scale, not at the DPI).
    void SetLayoutScale(double layoutScale);

protected:
    bool MSWOnDraw(WXDRAWITEMSTRUCT* item) override;

private:
    double m_layoutScale = 1.0;
};

// The smallest button that shows `label` in the font selected into `dc` as
// the face draws it: the label's ink, its mnemonic's underline included and
// pressed or not, strictly inside the focus rectangle, which sits `scale`
// times 4 pixels inside the border.
wxSize ButtonSizeFor(wxDC& dc, const wxString& label, double scale);
