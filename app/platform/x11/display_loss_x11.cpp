// X11: a lost display ends the helper, whichever of its connections saw it.
#include "app/platform/x11/display_loss_x11.h"

#include "app/process_lifetime.h"

#include <X11/Xlib.h>

namespace
{
int OnDisplayLost(Display*)
{
    EndHelperNow();
}
}

void EndHelperWhenXDisplayIsLost()
{
    XSetIOErrorHandler(OnDisplayLost);
}
