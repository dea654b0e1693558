/*
 * Draws a frame on a bitmap in memory and checks single pixels of it. Paint clears the bitmap to a
 * marker colour before calling PaintFrame, so the pixels read through At also show where nothing
 * was drawn. Both tests keep one outer size and vary the client size.
 */
#include "gui/colours.h"
#include "gui/paint_frame.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace
{
const wxColour kUntouched(200, 10, 10);
const wxColour kFill(65, 65, 65);

// Paints on a bitmap of the client size, as the window's paint DC would clip.
wxImage Paint(const wxSize& client, const wxRect& outer)
{
    wxBitmap bitmap(client, 24);
    {
        // The inner scope ends the DC, which releases the bitmap before ConvertToImage reads it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kUntouched));
        dc.Clear();
        PaintFrame(dc, wxRect(0, 0, outer.width, outer.height), outer, kFill, kFrameGrey);
    }
    return bitmap.ConvertToImage();
}

wxColour At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
}

TEST(PaintFrame, StripsAndFillWhenOuterEqualsClient)
{
    const wxImage image = Paint(wxSize(644, 580), wxRect(50, 50, 644, 580));
    struct Probe
    {
        int x, y;
        wxColour expected;
    };
    // Across the 644 width: grey at 0 and 8, a bare pixel at 9, fill from 10 to 633, bare at 634,
    // grey from 635 to 643.
    const Probe probes[] = {
        {0, 0, kFrameGrey},     {8, 300, kFrameGrey},    {300, 8, kFrameGrey},
        {635, 300, kFrameGrey}, {643, 579, kFrameGrey},  {300, 571, kFrameGrey},
        {10, 10, kFill},        {633, 569, kFill},       {300, 300, kFill},
        {9, 300, kUntouched},   {300, 9, kUntouched},    {634, 300, kUntouched},
        {300, 570, kUntouched},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(At(image, probe.x, probe.y), probe.expected) << probe.x << "," << probe.y << " is "
                                                       << At(image, probe.x, probe.y).GetAsString().utf8_str();
}

TEST(PaintFrame, RightAndBottomStripsAreClippedWhenOuterIsLarger)
{
    // A decorated window: the client area is smaller than the outer size.
    const wxImage image = Paint(wxSize(640, 550), wxRect(50, 50, 644, 580));
    EXPECT_EQ(At(image, 635, 100), kFrameGrey);
    EXPECT_EQ(At(image, 634, 100), kUntouched);
    EXPECT_EQ(At(image, 633, 100), kFill);
    // In the full 580 height the bottom strip's probe is at 571, beyond this 550-high bitmap, so
    // its last row is still fill.
    EXPECT_EQ(At(image, 300, 549), kFill);
    EXPECT_EQ(At(image, 0, 549), kFrameGrey);
}
