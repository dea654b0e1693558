#include "gui/banner.h"

#include "gui/xpm_image.h"

#include "resources/banner.xpm"

const char* const* BannerXpm()
{
    return banner_xpm;
}

wxBitmap LoadBanner()
{
    const wxImage image = DecodeXpm(banner_xpm);
    return image.IsOk() ? wxBitmap(image) : wxBitmap(banner_xpm);
}
