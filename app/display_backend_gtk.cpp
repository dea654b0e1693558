#include "app/display_backend.h"

#include <cstdlib>

#include <gdk/gdk.h>

void PreferAnX11Display()
{
    const char* chosen = std::getenv("GDK_BACKEND");
    if (chosen && *chosen)
        return;
    // Wayland, or whatever else GTK has, where no X server answers.
    gdk_set_allowed_backends("x11,*");
}
