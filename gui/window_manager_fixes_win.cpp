#include "gui/window_manager_fixes.h"

void KeepFirstPlacement(wxTopLevelWindow&, const wxRect&) {}

void RefitWhenShown(wxStaticText&) {}
