#pragma once

#include <wx/bitmap.h>

#include <vector>

// The banner at the top of the main window, drawn at 644 x 318 for 96 DPI and
// also at 1.5 and 2 times that. For a larger place the picture drawn for that
// size is taken, or the nearest larger one scaled down, so its block letters
// stay sharp.
wxBitmap LoadBanner(const wxSize& size = wxSize(644, 318));

// One picture of the banner as it is embedded: XPM data, 155 colours, 2
// characters a pixel, and the size it is drawn at. The sizes are known
// without reading the pictures' data, so that a start reads only the one it
// draws: an executable's pages are read in as they are first touched, and
// the larger pictures are more than half of the helper's read-only data.
struct BannerPicture
{
    const char* const* xpm;
    wxSize size;
};

// The one drawn for 96 DPI first, then the larger ones, smallest first.
const std::vector<BannerPicture>& BannerPictures();
inline const char* const* BannerXpm()
{
    return BannerPictures().front().xpm;
}

// Which of `sizes` (the pictures' sizes, smallest first) a place of `size`
// is drawn from: the first at least as large, else the largest.
std::size_t BannerSourceFor(const std::vector<wxSize>& sizes, const wxSize& size);
