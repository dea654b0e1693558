#include "gui/banner.h"

#include "gui/xpm_image.h"

#include "resources/banner.xpm"
#include "resources/banner_150.xpm"
#include "resources/banner_200.xpm"

#include <cstdio>

const std::vector<const char* const*>& BannerXpms()
{
    static const std::vector<const char* const*> pictures = {banner_xpm, banner_150_xpm, banner_200_xpm};
    return pictures;
}

std::size_t BannerSourceFor(const std::vector<wxSize>& sizes, const wxSize& size)
{
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].x >= size.x && sizes[i].y >= size.y)
            return i;
    return sizes.empty() ? 0 : sizes.size() - 1;
}

namespace
{
// The first line of XPM data: "<width> <height> <colours> <characters>".
wxSize XpmSize(const char* const* xpm)
{
    int width = 0, height = 0;
    return std::sscanf(xpm[0], "%d %d", &width, &height) == 2 ? wxSize(width, height) : wxSize();
}
}

wxBitmap LoadBanner(const wxSize& size)
{
    std::vector<wxSize> sizes;
    for (const char* const* xpm : BannerXpms())
        sizes.push_back(XpmSize(xpm));
    const char* const* source = BannerXpms()[BannerSourceFor(sizes, size)];
    wxImage image = DecodeXpm(source);
    if (!image.IsOk())
        image = wxBitmap(source).ConvertToImage();
    if (image.GetSize() != size && size.x > 0 && size.y > 0)
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_BICUBIC);
    return wxBitmap(image);
}
