#pragma once

#include <wx/colour.h>

// The frame grey is one step lighter than the panel on purpose: the painted
// frame is meant to be barely visible.
inline const wxColour kPanelGrey(65, 65, 65);
inline const wxColour kFrameGrey(66, 66, 66);
inline const wxColour kTextWhite(255, 255, 255);
