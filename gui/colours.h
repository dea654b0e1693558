#pragma once

#include <wx/colour.h>

// The frame grey is one step lighter than the panel on purpose: the painted
// frame is meant to be barely visible.
inline const wxColour kPanelGrey(65, 65, 65);
inline const wxColour kFrameGrey(66, 66, 66);
inline const wxColour kTextWhite(255, 255, 255);

// Button borders and group-box lines, drawn by the helper itself: half way
// from the panel to white, 3.9:1 against the panel in every theme.
inline const wxColour kEdgeGrey(160, 160, 160);
