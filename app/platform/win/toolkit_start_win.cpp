// Windows: nothing to prepare. The display is the desktop's, and the fonts
// are ready before any program starts.
#include "app/toolkit_start.h"

void PreferAnX11Display() {}

void EndOnToolkitFatalErrors() {}

void EndWhenDisplayIsLost() {}

struct CFontWarmup::Impl
{
};

CFontWarmup::CFontWarmup() = default;
CFontWarmup::~CFontWarmup() = default;

void CFontWarmup::Finish() {}
