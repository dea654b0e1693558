#include "gui/colours.h"

Palette DarkPalette()
{
    return {kPanelGrey, kFrameGrey, kTextWhite, kEdgeGrey, kTextWhite};
}

Palette HighContrastPalette(const wxColour& background, const wxColour& text)
{
    // The toolkit may report a colour with an alpha channel; the window is
    // opaque.
    const wxColour panel(background.Red(), background.Green(), background.Blue());
    const wxColour ink(text.Red(), text.Green(), text.Blue());
    return {panel, panel, ink, ink, ink};
}
