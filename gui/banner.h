#pragma once

#include <wx/bitmap.h>

#include <vector>

// The banner at the top of the main window, drawn at 644 x 318 for 96 DPI and
// also at 1.5 and 2 times that. For a larger place the picture drawn for that
// size is taken, or the nearest larger one scaled down, so its block letters
// stay sharp.
wxBitmap LoadBanner(const wxSize& size = wxSize(644, 318));

// The banner as it is embedded: XPM data, 155 colours, 2 characters a pixel;
// the one drawn for 96 DPI first, then the larger ones, smallest first.
const std::vector<const char* const*>& BannerXpms();
inline const char* const* BannerXpm()
{
    return BannerXpms().front();
}

// Which of `sizes` (the pictures' sizes, smallest first) a place of `size`
// is drawn from: the first at least as large, else the largest.
std::size_t BannerSourceFor(const std::vector<wxSize>& sizes, const wxSize& size);
