// Windows, the boxes of the modal run: nothing to do.
// Left to Windows: a box owned by the window stacks above it, and takes only
// the keys pressed once it is active.
#include "gui/desktop.h"

void LetBoxesStackAbove(wxDialog&) {}

void IgnoreKeysBeforeBoxesAreSeen(wxDialog&) {}
