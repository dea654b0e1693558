/*
 * Paints a window's inner fill and its four border strips as plain rectangles, each with pen and
 * brush of one colour.
 */
#include "gui/paint_frame.h"

#include <wx/dc.h>

namespace
{
void FillRect(wxDC& dc, const wxColour& colour, int x, int y, int width, int height)
{
    // Mitred corners: the toolkit's default round join leaves the corner
    // pixels of a filled rectangle partly unpainted.
    wxPen pen(colour, 1, wxPENSTYLE_SOLID);
    pen.SetJoin(wxJOIN_MITER);
    dc.SetPen(pen);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x, y, width, height);
}
}

void PaintFrame(wxDC& dc, const wxRect& area, const wxRect& outer, const wxColour& fill, const wxColour& frame)
{
    // For a 400 by 300 area at y 0 this covers x 10 to 389; the left strip ends at 8, so column 9
    // keeps the background.
    FillRect(dc, fill, 10, area.y + 10, area.width - 20, area.height - area.y - 20);

    FillRect(dc, frame, 0, area.y, 9, area.height);
    FillRect(dc, frame, 0, area.y, outer.width, 9);
    // Exactly 9 wide when both widths are equal, wider by whatever outer exceeds area.
    FillRect(dc, frame, area.width - 9, area.y + 9, outer.width - area.width + 9, area.height);
    FillRect(dc, frame, 0, area.y + area.height - 9, outer.width,
             outer.height - area.y - area.height + 9);
}
