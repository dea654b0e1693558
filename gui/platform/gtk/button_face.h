#pragma once

#include <wx/button.h>

// GTK draws a button's own background and foreground colours in every state:
// the face is the toolkit's button itself; its edges and focus mark are
// drawn in the helper's colours by the window's style (gui/desktop.h).
using CButtonFace = wxButton;
