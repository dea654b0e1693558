#pragma once

class wxString;

// A user who lost the window and starts the helper again to find it: the
// second helper still ends silently, and the running helper's window, titled
// `title`, comes forward (restored if minimised, raised, focused). It is
// asked of the window manager, never of the first helper, so a first helper
// that does not answer (stopped, hung) keeps the second waiting for nothing.
// Only the same user's window on the same display or session is asked for.
// X11: the window manager's client titled so whose process is the user's,
// activated with _NET_ACTIVE_WINDOW as a pager activates a window (without a
// window manager, raised and focused). Windows: the dialog titled so in this
// session, restored and brought to the foreground, which Windows allows the
// program the user has just started. Where the desktop allows less (GNOME on
// Wayland may only flash it), that is what happens.
// `process` is the running helper's process where the guard knows it (0
// where not): on X11 only a window of that process on this machine (its
// _NET_WM_PID and WM_CLIENT_MACHINE) is brought forward, so that no other
// program's window of the same title is, and it is moved to the desktop the
// user is on first, where it is on another.
void BringRunningHelperForward(const wxString& title, long process);
