#pragma once

#include <memory>

// What the toolkit needs before it starts, one implementation per toolkit
// (app/platform/<toolkit>/toolkit_start_<toolkit>.cpp).

// The window's layout is placed at a screen position, which holds only where
// the display server lets a client place its window: on X11. In a Wayland
// session with XWayland beside it GTK would take Wayland; the helper runs on
// the X server instead wherever one is reachable, unless the user has chosen
// a backend with GDK_BACKEND.
void PreferAnX11Display();

// A fatal error of the toolkit's own libraries (GTK's GLib: a thread that
// cannot be made at a process limit, a display it cannot use) ends the helper
// as an ordinary run ends, with -1 and nothing left behind, once its message
// is written, instead of by a trap that leaves the lock files and the
// module.
void EndOnToolkitFatalErrors();

// Called before the toolkit starts: a lost connection to the display (the X
// server gone) ends the helper as an ordinary run ends, from the moment the
// toolkit has opened it, also while it is still starting. Windows: the
// display cannot be lost.
void EndWhenDisplayIsLost();

// Loads the system's font configuration on a second thread while the toolkit
// starts, so the window's first text does not wait for it. Finish() waits
// for that thread; the destructor does too. Where no thread can be made (a
// process limit), there is no warm-up and nothing else changes.
class CFontWarmup
{
public:
    CFontWarmup();
    ~CFontWarmup();

    CFontWarmup(const CFontWarmup&) = delete;
    CFontWarmup& operator=(const CFontWarmup&) = delete;

    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
