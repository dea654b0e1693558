#pragma once

#include <wx/bitmap.h>

// The banner at the top of the main window, drawn at 644 x 318 and scaled to
// `size` where the desktop's layout is larger.
wxBitmap LoadBanner(const wxSize& size = wxSize(644, 318));

// The banner as it is embedded: XPM data, 155 colours, 2 characters a pixel.
const char* const* BannerXpm();
