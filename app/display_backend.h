#pragma once

// Called before the toolkit starts. The window's layout is fixed in pixels
// and placed at a screen position, which holds only where the display server
// lets a client place and size its window as asked: on X11. In a Wayland
// session with XWayland beside it GTK would take Wayland; the helper runs on
// the X server instead wherever one is reachable, unless the user has chosen
// a backend with GDK_BACKEND. Nothing to do on Windows.
void PreferAnX11Display();
