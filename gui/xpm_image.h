#pragma once

#include <wx/image.h>

// Decodes XPM data straight into an image, with a table lookup per pixel.
// The toolkit's own decoder builds a string key for every pixel, which costs
// a third of the helper's start-up on the banner. Only hexadecimal colours and
// "None" are read: anything else (colour names, more than 2 characters per
// pixel, malformed data) gives an invalid image, and the caller falls back to
// the toolkit.
wxImage DecodeXpm(const char* const* xpm);
