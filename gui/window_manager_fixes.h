#pragma once

class wxRect;
class wxStaticText;
class wxTopLevelWindow;

// Workarounds for GTK under X11 window managers. Windows places a window
// exactly where it is asked to and measures text at once, so there these do
// nothing.

// A window manager places a new window itself, and GTK learns the size of the
// manager's frame only after mapping, so a window's first placement can come
// out elsewhere and a few pixels short. The placement is asked for again, a
// few times at most, until the window has first been where it was asked to
// be; after that nothing is corrected, so a move by the user is never undone.
// On Wayland, where no client can place its window, the compositor places it,
// and the window gets a client area as large as the placement's size.
void KeepFirstPlacement(wxTopLevelWindow& window, const wxRect& placement);

// GTK 3 measures a new font of a label only once its window is shown, so the
// label is fitted to its text again then.
void RefitWhenShown(wxStaticText& label);
