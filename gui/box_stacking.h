#pragma once

class wxDialog;

// Called as a box of `dialog`'s modal run is about to show. A window manager
// keeps a parentless modal dialog above every window of its application, its
// own boxes included (GTK marks it modal and transient for nothing), so the
// box would come up behind it without the keyboard. The dialog stops being
// marked modal; the box, transient for it and modal, then stacks above it and
// keeps it from acting until the box is dismissed. Windows stacks an owned box
// above its owner by itself.
void LetBoxesStackAbove(wxDialog& dialog);
