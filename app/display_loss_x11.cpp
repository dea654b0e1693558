#include "app/termination.h"

#include <X11/Xlib.h>

namespace
{
// GTK's own handler ends the process with status 1 and leaves the module and
// the lock file behind.
int OnDisplayLost(Display*)
{
    EndHelperNow();
}
}

void EndWhenDisplayIsLost()
{
    // Xlib keeps one handler for the process; GTK set its own when it opened
    // the display, so this one is set after that.
    XSetIOErrorHandler(OnDisplayLost);
}
