#include "gui/banner.h"

#include "resources/banner.xpm"

wxBitmap LoadBanner()
{
    return wxBitmap(banner_xpm);
}
