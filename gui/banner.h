#pragma once

#include <wx/bitmap.h>

// The 644 x 318 banner at the top of the main window.
wxBitmap LoadBanner();
