/*
 * Picks the smallest embedded picture that covers the asked size, decodes that one alone, and
 * rescales it unless it already matches.
 */
#include "gui/banner.h"

#include "gui/xpm_image.h"

#include "resources/banner.xpm"
#include "resources/banner_150.xpm"
#include "resources/banner_200.xpm"

const std::vector<BannerPicture>& BannerPictures()
{
    static const std::vector<BannerPicture> pictures = {
        {banner_xpm, wxSize(644, 318)}, {banner_150_xpm, wxSize(966, 477)}, {banner_200_xpm, wxSize(1288, 636)}};
    return pictures;
}

std::size_t BannerSourceFor(const std::vector<wxSize>& sizes, const wxSize& size)
{
    // Both sides must be covered: 700 x 318 passes over 644 x 318 and takes 966 x 477.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].x >= size.x && sizes[i].y >= size.y)
            return i;
    return sizes.empty() ? 0 : sizes.size() - 1;
}

wxBitmap LoadBanner(const wxSize& size)
{
    std::vector<wxSize> sizes;
    for (const BannerPicture& picture : BannerPictures())
        sizes.push_back(picture.size);
    const char* const* source = BannerPictures()[BannerSourceFor(sizes, size)].xpm;
    wxImage image = DecodeXpm(source);
    if (!image.IsOk())
        image = wxBitmap(source).ConvertToImage();
    // Rescale needs positive sides, so a zero or negative size keeps the picture as drawn.
    if (image.GetSize() != size && size.x > 0 && size.y > 0)
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_BICUBIC);
    return wxBitmap(image);
}
