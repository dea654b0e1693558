#pragma once

#include <wx/button.h>

class wxDC;

// GTK draws a button's own background and foreground colours in every state.
using CButtonFace = wxButton;

// The smallest button that shows `label` (mnemonic marks included) in the
// font selected into `dc`: GTK leaves the label a few pixels of the button's
// face around it, `scale` times as many as at 96 DPI.
wxSize ButtonSizeFor(wxDC& dc, const wxString& label, double scale);
