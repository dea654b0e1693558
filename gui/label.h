#pragma once

#include <wx/stattext.h>

// White static text that always fits its text. Its texts are set and read
// with the toolkit's SetLabelText/GetLabelText pair, which show them
// literally: an '&' is never taken for a keyboard mnemonic.
class CLabel : public wxStaticText
{
public:
    CLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position);

    // The toolkit's own first reads the label's old font, to compare its
    // underline, and a label without a font of its own makes that one from
    // the theme's, looking its family up among every family installed (on
    // a desktop with many fonts, a listing of them all at start-up). The
    // helper's fonts are never underlined or struck through: the label only
    // takes the font and fits itself to it.
    bool SetFont(const wxFont& font) override;

    // The width of the label's place in the layout, which the label keeps
    // to unless its text alone is wider.
    void SetRoomWidth(int width);

protected:
    // A little wider than its text measures (2 %, as much as the layout's
    // places leave texts for it), within its room: Wine's static control
    // draws its text about 1 % wider than it measures it, and a label of the
    // measured width alone lost its last letters.
    wxSize DoGetBestSize() const override;

private:
    int m_roomWidth = 0;   // 0: no room known
};
