// Windows, placement and size: nothing to do.
// Left to Windows: placement (a window is put where it is asked to be, its
// frame included), minimising, and never maximising a window without a
// maximise box.
#include "gui/desktop.h"

#include <wx/gdicmn.h>

void LetBeMinimised(wxTopLevelWindow&) {}

void KeepFirstPlacement(wxTopLevelWindow&, const wxRect&) {}

wxSize ToolkitSizeForFrame(wxTopLevelWindow&, const wxSize& frameSize)
{
    return frameSize;
}

void KeepFromBeingMaximised(wxTopLevelWindow&, const wxRect&) {}
