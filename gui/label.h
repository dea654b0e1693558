#pragma once

#include <wx/stattext.h>

#include <vector>

// White static text that always fits its text. Its texts are set and read
// with the toolkit's SetLabelText/GetLabelText pair, which show them
// literally: an '&' is never taken for a keyboard mnemonic.
class CLabel : public wxStaticText
{
public:
    // `style`: the toolkit's static text styles; wxST_NO_AUTORESIZE for a
    // label whose owner fits it (Refit) once its texts are all set.
    CLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position, long style = 0);

    // The toolkit's own first reads the label's old font, to compare its
    // underline, and a label without a font of its own makes that one from
    // the theme's, looking its family up among every family installed (on
    // a desktop with many fonts, a listing of them all at start-up). The
    // helper's fonts are never underlined or struck through: the label only
    // takes the font and fits itself to it.
    bool SetFont(const wxFont& font) override;
    void SetLabel(const wxString& label) override;

    // The width of the label's place in the layout, which the label keeps
    // to unless its text alone is wider.
    void SetRoomWidth(int width);

    // The labels of one column of a table, this one among them: each takes
    // the width the widest of them would take alone, as one label of their
    // texts would (within its room), so that a renderer that draws a text a
    // little wider than it measures (Wine) finds the column's room after it.
    void ShareWidthWith(std::vector<CLabel*> column);

    // Measures the label's text anew and fits it and the others of its
    // column; the others' texts were measured anew when they were last set
    // or took a font.
    void Refit();

protected:
    // A little wider than its text measures (2 %, as much as the layout's
    // places leave texts for it), within its room: Wine's static control
    // draws its text about 1 % wider than it measures it, and a label of the
    // measured width alone lost its last letters. The toolkit asks for the
    // client size first where a port measures that (Windows), else for the
    // whole size (GTK): both are answered alike.
    wxSize DoGetBestClientSize() const override;
    wxSize DoGetBestSize() const override;

private:
    // What the toolkit measures for the text alone, measured once for each
    // text and font (a measure lays the text out anew), and again as the
    // label is refitted.
    wxSize TextSize() const;
    void Remeasure();
    // TextSize with the slack, within the room.
    wxSize OwnBestSize() const;
    // OwnBestSize as wide as the column's widest.
    wxSize ColumnBestSize() const;

    int m_roomWidth = 0;   // 0: no room known
    std::vector<CLabel*> m_column;
    mutable wxSize m_textSize = wxDefaultSize;   // wxDefaultSize: not measured
    mutable bool m_measuresClient = false;       // the toolkit measures the client size
};
