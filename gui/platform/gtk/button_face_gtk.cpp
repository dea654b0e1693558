/*
 * Sizes a button from its label without mnemonic marks, plus a scaled margin: 12 by 3 pixels at
 * scale 1.5.
 */
#include "button_face.h"

#include <wx/dc.h>
#include <wx/utils.h>

#include <cmath>

wxSize ButtonSizeFor(wxDC& dc, const wxString& label, double scale)
{
    const wxSize text = dc.GetTextExtent(wxStripMenuCodes(label));
    return {text.x + static_cast<int>(std::lround(8 * scale)), text.y + static_cast<int>(std::lround(2 * scale))};
}
