#pragma once

#include <functional>
#include <optional>

#include <wx/colour.h>

class CLabel;
struct Palette;
class wxBitmap;
class wxBitmapBundle;
class wxDialog;
class wxFont;
class wxPoint;
class wxRect;
class wxSize;
class wxTopLevelWindow;
class wxWindow;
class wxString;

// What the window needs from the desktop it runs on, one implementation per
// toolkit, in one file per concern, the same files on each:
// gui/platform/<toolkit>/desktop_<concern>_<toolkit>.cpp, with the concerns
// in this header's order (scale, placement, look, clipboard, boxes, access). GTK under
// X11 window managers needs each of them. Windows places a window exactly
// where it is asked to, measures text at once, stacks an owned box above its
// owner, reads a dialog as one and tells a button's mnemonic itself, so that
// there thirteen of them do nothing: KeepFirstPlacement, LetBeMinimised,
// KeepFromBeingMaximised, RefitWhenShownOrRestyled, DrawOwnEdgesAndFocus,
// ColourEdgesFocusAndTexts, IgnoreKeysBeforeBoxesAreSeen, LetBoxesStackAbove,
// PresentAsDialogToScreenReaders, PresentBoxesToScreenReaders,
// LetScreenReadersJoin, ReadWithTheWindowByScreenReaders and
// AnnounceMnemonicToScreenReaders (ToolkitSizeForFrame
// gives its size back).
//
// Three scales, each its own: the resolution scale (the desktop's font
// resolution over 96 DPI), the text size scale (the GUI font over the
// desktop's default size), whose product the layout grows by; and, on
// Windows, the correction of a font's requested size for the DPI the
// toolkit reads.

// ---- The scales, the fonts, the work area and the frame: desktop_scale_*.

// How much larger than on a 96-DPI desktop the desktop draws text, and so
// how much larger the window's pixel layout must be: 1.0 at 96 DPI and below.
// GTK: the screen's font resolution (XSETTINGS Xft/DPI, GDK_DPI_SCALE), which
// the toolkit's own DPI queries do not report. Windows: the display's DPI as
// the process sees it, 96 for a DPI-unaware process, which Windows stretches
// as a whole instead.
double DesktopResolutionScale();

// How much larger than the desktop's default its GUI font is set, for the
// people who set a larger text size rather than a larger DPI (GNOME Tweaks,
// KDE's and Xfce's font size, Windows' Text size): the layout grows by it as
// it grows by the resolution scale. 1 at each desktop's default and below it; above
// it the GUI font's size over that default. GTK: 10 pt (Sans, DejaVu Sans,
// Noto Sans), GNOME's Cantarell 11 pt. Windows: the message font over its
// 9 pt at Text size 100 % (Segoe UI 9), which Text size enlarges.
double DesktopTextSizeScale();

// The desktop's GUI font, as the desktop names it. GTK: the font a button's
// label is styled with (the theme's, else Gtk/FontName), as the toolkit's own
// default GUI font has it, without the check of its family against every font
// installed, which on a desktop with many fonts is a listing of them all
// (only "Sans Serif" is mended to "Sans", as the toolkit would). Windows: the
// toolkit's default GUI font.
wxFont DesktopGuiFont();

// How many times its point size a font is asked of the toolkit, so that
// `window` draws it at `resolutionScale` times its size on a 96-DPI desktop. GTK:
// 1, the toolkit follows the screen's font resolution. Windows: the DPI that
// Windows last told the window over the DPI the toolkit reads for it, which
// are the same wherever the process is aware of each monitor's DPI in the
// per-monitor V2 form (Windows 10 from 1703); in the older per-monitor form
// the toolkit keeps reading the primary monitor's.
double FontRequestScaleFor(const wxWindow& window, double resolutionScale);

// The work area (what panels and docks leave of it) of the monitor at
// `point`, or of the nearest one; empty where the desktop does not tell.
wxRect WorkAreaAt(const wxPoint& point);

// What `window`'s frame (caption and borders) adds to its client area where
// the desktop draws text `resolutionScale` times as large as at 96 DPI. Windows:
// the frame of the window's own styles at that DPI, which grows with it
// (AdjustWindowRectExForDpi, Windows 10 from 1607; before, the frame the
// window has now). GTK: nothing, the window manager's frame does not grow
// with the font resolution, and the outer size the layout keeps to counts it
// already.
wxSize FrameSizeAt(const wxTopLevelWindow& window, double resolutionScale);

// `changed` is called, once the desktop has settled, with the new resolution scale
// whenever the size the desktop draws text at changes while `window` is
// open: GTK, a new font resolution (GNOME's Large Text, a forced DPI:
// XSETTINGS Xft/DPI) or a new GUI font (Gtk/FontName); Windows, a new DPI of
// the window's monitor, once the window has taken the rectangle Windows
// suggests there (also in the older per-monitor form, which the toolkit
// leaves to the application), or a new message font (Text size:
// WM_SETTINGCHANGE with SPI_SETNONCLIENTMETRICS), Windows' own scaling of a
// dialog and its controls turned off (called once the window's controls are
// made).
void FollowDesktopTextChanges(wxTopLevelWindow& window, std::function<void(double resolutionScale)> changed);

// `changed` is called, once the desktop has settled, whenever the work area
// of the screen or the screen itself changes while `window` is open (a panel
// or dock that comes or goes, a new screen size). GTK: the root window's
// _NET_WORKAREA on X11, the screen's monitors and size. Windows: the work
// area's change (WM_SETTINGCHANGE with SPI_SETWORKAREA) and a new display
// mode (WM_DISPLAYCHANGE).
void FollowWorkAreaChanges(wxTopLevelWindow& window, std::function<void()> changed);

// ---- Placement and size: desktop_placement_*.

// A window manager places a new window itself, and GTK learns the size of the
// manager's frame only after mapping, so a window's first placement can come
// out elsewhere and a few pixels short. The placement is asked for again, a
// few times at most, until the window has first been where it was asked to
// be; after that nothing is corrected, so a move by the user is never undone.
// `placement` is read at each look: it may change while the window is open.
// On Wayland, where no client can place its window, the compositor places it,
// and the window gets a client area as large as the placement's size.
void KeepFirstPlacement(wxTopLevelWindow& window, const wxRect& placement);

// The size to give the toolkit for a window whose outer size, frame
// included, is to be `frameSize`. GTK: a window manager that does not offer
// to tell its frame before mapping (kwin announces no
// _NET_REQUEST_FRAME_EXTENTS) leaves the toolkit unaware of that frame for
// good, and the toolkit takes the size for the client area's; there the
// frame the manager reports is taken off. Windows: `frameSize` as it is.
wxSize ToolkitSizeForFrame(wxTopLevelWindow& window, const wxSize& frameSize);

// A parentless dialog is mapped as a DIALOG, for which mutter and metacity
// offer no minimise; mapped as an ordinary window it has one, and keeps its
// fixed size, its place above its boxes and the focus. Called before the
// window is first shown.
void LetBeMinimised(wxTopLevelWindow& window);

// The window's size is fixed, and every window manager but one refuses to
// maximise it: fluxbox maximises it anyway, whatever its size hints say, and
// restores it a little larger than it was. There the window is restored at
// once, to the size of `placement`, read when it is restored. Windows: a window without a maximise box is never
// maximised; nothing to do.
void KeepFromBeingMaximised(wxTopLevelWindow& window, const wxRect& placement);

// ---- The look: desktop_look_*.

// A picture for a control whose place has its size in the window's own
// pixels, shown as it is. Windows: the toolkit would otherwise scale a
// one-size picture once more by the monitor's scale, rounded to a whole
// number. GTK: the picture as it is.
wxBitmapBundle PictureForItsPlace(const wxBitmap& picture);

// GTK 3 measures a new font of a label only once its window is shown, or
// once it has styled the label again after a new font or font resolution, so
// the label (and the column it shares its width with) is fitted to its text
// again then: as its window is shown and at every restyle.
void RefitWhenShownOrRestyled(CLabel& label);

// The theme draws the focus mark and the edges of buttons and group boxes in
// its own colours, which can vanish on the helper's forced dark face (a light
// theme draws its focus mark in its dark text colour at low alpha; dark and
// high-contrast themes draw edges barely lighter than the panel). The
// window's buttons and group boxes are drawn with edges and a focus mark in
// the colours ColourEdgesFocusAndTexts last gave (the dark palette's until then),
// and the focus is marked from the start, not only after the first Tab.
// Windows: the buttons draw themselves so already.
void DrawOwnEdgesAndFocus(wxTopLevelWindow& window);

// The palette's colours for what DrawOwnEdgesAndFocus draws in `window`
// (edges, focus mark), and for the ground its texts tell a screen reader or
// a magnifier they are drawn on, from now on. GTK: a label reports its own
// background colour, which is none (black) where the panel shows through.
// Windows: the buttons draw edges and focus in their label's colour, the
// group boxes are Windows' own, and a static text reports no colours;
// nothing to do.
void ColourEdgesFocusAndTexts(wxTopLevelWindow& window, const Palette& palette);

// The background and text colours the desktop asks every program to draw
// with while it is set to high contrast, for its users a requirement; nothing
// while it is not. GTK: a high-contrast theme (HighContrast,
// HighContrastInverse: GTK_THEME, else the theme GNOME's high-contrast switch
// and XSETTINGS Net/ThemeName set), its window background and text colours.
// Windows: High Contrast on (SPI_GETHIGHCONTRAST), the system's button face
// and button text colours.
struct ContrastColours
{
    wxColour background;
    wxColour text;
};
std::optional<ContrastColours> DesktopHighContrast();

// `changed` is called whenever the desktop may have turned high contrast on
// or off or changed its colours while `window` is open. GTK: a new theme
// (Net/ThemeName). Windows: new system colours (WM_SYSCOLORCHANGE, which a
// change of High Contrast sends).
void FollowHighContrastChanges(wxTopLevelWindow& window, std::function<void()> changed);

// The focus mark drawn as FocusMarkWidth and FocusMarkInset say for the
// window's layout scale, called again when the layout is scaled anew. GTK: the
// buttons' outline. Windows: the buttons' own focus rectangle, which they draw
// at the scale given here.
void ScaleFocusMark(wxTopLevelWindow& window, double layoutScale);

// ---- The clipboard: desktop_clipboard_*.

// Puts `text` on the desktop's clipboard, where another program reads it,
// also after the helper has ended where a clipboard manager runs. GTK: every
// target offered answers with the text (STRING in Latin-1, with replacements
// for what it cannot hold). Windows: a clipboard that another program holds
// open is tried again for about half a second without blocking the window,
// and the copy is then dropped without a word.
void PutOnClipboard(wxTopLevelWindow& window, const wxString& text);

// ---- The boxes of the modal run: desktop_boxes_*.

// Called as a box of `dialog`'s modal run is about to show: keys pressed
// before the box could be seen (before it was mapped, or in the reaction time
// right after) do not reach it, so a key typed at the main window as the box
// comes up does not dismiss a box no one has read. Windows: a box takes only
// the keys pressed once it is active, nothing to do.
void IgnoreKeysBeforeBoxesAreSeen(wxDialog& dialog);

// Called as a box of `dialog`'s modal run is about to show. A window manager
// keeps a parentless modal dialog above every window of its application, its
// own boxes included (GTK marks it modal and transient for nothing), so the
// box would come up behind it without the keyboard. The dialog stops being
// marked modal; the box, transient for it and modal, then stacks above it and
// keeps it from acting until the box is dismissed.
void LetBoxesStackAbove(wxDialog& dialog);

// ---- Screen readers: desktop_access_*.

// The window is a dialog to a screen reader, which then reads its texts as it
// appears (its title, each module with its version, the about line), as it
// reads a message box. GTK: the window is mapped as an ordinary one (so that
// every window manager offers to minimise it), which GTK exposes as a frame,
// of which a reader says only the title; its role is set to dialog.
// Windows: the dialog class is a dialog to Active Accessibility already.
void PresentAsDialogToScreenReaders(wxTopLevelWindow& window);

// The name a screen reader gives a control: a picture's (the banner), or what
// is said in place of the text a control shows (the module rows).
void NameForScreenReaders(wxWindow& control, const wxString& name);

// What a screen reader says of a control after its name and role, as its
// description: the guidance for Start Server, so that Tab to the button says
// what it is for (GTK: the accessible description; Windows: accDescription).
void DescribeForScreenReaders(wxWindow& control, const wxString& description);

// Every message box the toolkit shows from now on is read as it appears, with
// its title and its message (the missing module's, a module's failure), and
// its buttons' mnemonics as the window's are. GTK: a box is exposed as an
// alert named after its kind, which Orca passes over; it is made a dialog
// named by its title. Windows: a message box is read so
// already.
void PresentBoxesToScreenReaders();

// Lets the toolkit's accessibility bridge join the screen reader's registry
// before any window or box is shown, so that a box shown at start (the
// missing module's) is heard. GTK: the main loop's pending work is run.
// Windows: Active Accessibility needs no joining; nothing to do.
void LetScreenReadersJoin();

// A text of the window's own that names no control (every label of the
// helper's, the guidance among them): a screen reader reads it with the
// window as the window appears, and Start Server keeps the guidance as its
// description only. GTK: the toolkit makes a label the
// mnemonic widget's label of the control made after it, a relation readers
// take as "this labels that" and so pass the text over, though the control
// names itself; the relation is undone at both ends. Windows: a static text
// is related to nothing; nothing to do.
void ReadWithTheWindowByScreenReaders(wxWindow& label);

// A button's mnemonic, Alt and its letter, is told to a screen reader as the
// button's key shortcut, which it says after the button's name and role.
// GTK: the button adds the "keyshortcuts" attribute, which Orca 48 speaks
// (GTK 3 tells the mnemonic only as its action's key binding); so do the
// message boxes' buttons once PresentBoxesToScreenReaders is in force. Windows: a button tells its
// "&" letter as its keyboard shortcut itself; nothing to do.
void AnnounceMnemonicToScreenReaders(wxWindow& button);

// A text control whose text a screen reader already hears in another
// control's name: it has no name of its own and is marked as one a reader
// passes over (GTK: redundant; Windows: invisible).
void LeaveOutForScreenReaders(wxWindow& control);
