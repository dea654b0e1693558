#pragma once

#include <wx/button.h>

// GTK draws a button's own background and foreground colours in every state.
using CButtonFace = wxButton;
