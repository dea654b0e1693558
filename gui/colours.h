#pragma once

#include <wx/colour.h>

// The frame grey is one step lighter than the panel on purpose: the painted
// frame is meant to be barely visible.
inline const wxColour kPanelGrey(65, 65, 65);
inline const wxColour kFrameGrey(66, 66, 66);
inline const wxColour kTextWhite(255, 255, 255);

// Button borders and group-box lines, drawn by the helper itself: half way
// from the panel to white, 3.9:1 against the panel in every theme.
inline const wxColour kEdgeGrey(160, 160, 160);

// The colours the helper's window is drawn in; the banner keeps its own.
struct Palette
{
    wxColour panel;   // the client area and the buttons' face
    wxColour frame;   // the painted frame around the panel
    wxColour text;    // every text, the buttons' labels included
    wxColour edge;    // button borders and group-box lines
    wxColour focus;   // the focus mark

    bool operator==(const Palette& other) const
    {
        return panel == other.panel && frame == other.frame && text == other.text && edge == other.edge &&
               focus == other.focus;
    }
    bool operator!=(const Palette& other) const { return !(*this == other); }
};

// The helper's own dark look.
Palette DarkPalette();

// The look while the desktop asks for high contrast, from the background
// and text colours it asks for. Lines and the focus mark are drawn in the
// text colour, as Windows draws them in high contrast: a theme's own border
// colour can sit close to its background (HighContrastInverse's at 2.4:1),
// and a faint frame would be one more detail that does not stand out.
Palette HighContrastPalette(const wxColour& background, const wxColour& text);
