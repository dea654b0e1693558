/*
 * An empty body, so that callers need no platform check.
 */
#include "gui/box_stacking.h"

void LetBoxesStackAbove(wxDialog&) {}
