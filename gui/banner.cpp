#include "gui/banner.h"

#include "gui/xpm_image.h"

#include "resources/banner.xpm"

const char* const* BannerXpm()
{
    return banner_xpm;
}

wxBitmap LoadBanner(const wxSize& size)
{
    wxImage image = DecodeXpm(banner_xpm);
    if (!image.IsOk())
        image = wxBitmap(banner_xpm).ConvertToImage();
    if (image.GetSize() != size && size.x > 0 && size.y > 0)
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_BICUBIC);
    return wxBitmap(image);
}
