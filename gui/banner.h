#pragma once

#include <wx/bitmap.h>

// The 644 x 318 banner at the top of the main window.
wxBitmap LoadBanner();

// The banner as it is embedded: XPM data, 155 colours, 2 characters a pixel.
const char* const* BannerXpm();
