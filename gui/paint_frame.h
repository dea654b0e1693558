#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

// Fills the inner area with `fill` and draws the four 9-pixel frame strips in
// `frame`. `outer` is the window's outer rectangle, so the right and bottom
// strips may fall outside the client area and be clipped.
void PaintFrame(wxDC& dc, const wxRect& area, const wxRect& outer, const wxColour& fill, const wxColour& frame);
