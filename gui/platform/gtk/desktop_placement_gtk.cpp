// GTK (X11 and Wayland), placement and size:
// - the first placement asked for again until the window manager has framed
//   the window where it was asked to be; on Wayland the client area grown to
//   the layout's size instead;
// - the window mapped as an ordinary one, so that every window manager
//   offers to minimise it;
// - a maximised window restored at once (fluxbox).
// Left to the window manager: everything after the first placement, the
// frame, minimising.
#include "gui/desktop.h"

#include "common/trace.h"

#include <wx/log.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

namespace
{
GdkWindow* GdkWindowOf(wxTopLevelWindow& window)
{
    GtkWidget* const widget = window.GetHandle();
    return widget ? gtk_widget_get_window(widget) : nullptr;
}

// The sides of the frame the window manager reports around the window's
// client area (_NET_FRAME_EXTENTS); nothing before the manager has framed the
// window, or without a manager.
struct FrameSides
{
    int left = 0, right = 0, top = 0, bottom = 0;
};

bool IsNoFrame(const FrameSides& sides)
{
    return sides.left == 0 && sides.right == 0 && sides.top == 0 && sides.bottom == 0;
}

std::optional<FrameSides> FrameSidesOf(GdkWindow* gdkWindow)
{
    Display* const display = GDK_WINDOW_XDISPLAY(gdkWindow);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<FrameSides> sides;
    if (XGetWindowProperty(display, GDK_WINDOW_XID(gdkWindow), XInternAtom(display, "_NET_FRAME_EXTENTS", False),
                           0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4)
    {
        const auto* extents = reinterpret_cast<const long*>(data);   // left, right, top, bottom
        sides = FrameSides{static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
                           static_cast<int>(extents[3])};
    }
    if (data)
        XFree(data);
    return sides;
}

// Where the window and its visible frame really are, as the X server has
// them: the client area widened by the frame the window manager reports. The
// toolkit's own rectangle is the one it last asked for until the window
// manager reports back, which may come late, and the frame window's own
// extents include the invisible borders that mutter and metacity add for
// resizing. `framed` tells whether the window manager has reported its frame
// yet.
bool GetFrameRect(wxTopLevelWindow& window, wxRect& rect, bool& framed)
{
    GdkWindow* const gdkWindow = GdkWindowOf(window);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return false;
    Display* const display = GDK_WINDOW_XDISPLAY(gdkWindow);
    // Asked of the X server itself: GTK's own idea of the origin lags behind
    // the window manager's moves.
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, GDK_WINDOW_XID(gdkWindow), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    // The X server and the window manager count the screen's pixels, the
    // toolkit its own (GDK_SCALE=2: half as many); a frame side of an odd
    // number of the screen's pixels takes a whole one of the toolkit's.
    const int scale = std::max(1, gdk_window_get_scale_factor(gdkWindow));
    const auto inToolkitPixels = [scale](int pixels) { return (pixels + scale - 1) / scale; };
    rect = wxRect(x / scale, y / scale, gdk_window_get_width(gdkWindow), gdk_window_get_height(gdkWindow));
    const std::optional<FrameSides> sides = FrameSidesOf(gdkWindow);
    // mutter 48 first reports a frame of 0 on every side, before its frames
    // client has made the frame, and the real one a few milliseconds later;
    // a manager that never frames the window is given up on as without one.
    framed = sides && !IsNoFrame(*sides);
    if (sides)
    {
        const int left = inToolkitPixels(sides->left), right = inToolkitPixels(sides->right);
        const int top = inToolkitPixels(sides->top), bottom = inToolkitPixels(sides->bottom);
        rect = wxRect(rect.x - left, rect.y - top, rect.width + left + right, rect.height + top + bottom);
    }
    return true;
}

// How soon the placement is looked at again while the frame is not known.
constexpr int kRecheckMs = 20;
// How long corrections go on once the window manager has framed the window.
constexpr std::chrono::seconds kCorrectionsFor{1};
// How long a frame is waited for.
constexpr std::chrono::seconds kFrameWaitedFor{5};
// How far a frame may miss its placement, where the window manager framed it
// a little larger or elsewhere than GTK foresaw.
constexpr int kFrameSizedMiss = 64;

struct PlacementKeeper
{
    PlacementKeeper(wxTopLevelWindow& keptWindow, const wxRect& asked) : window(keptWindow), placement(asked)
    {
        recheck.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Check(); });
    }

    wxTopLevelWindow& window;
    const wxRect& placement;
    int correctionsLeft = 4;
    bool mapped = false;   // the toolkit's show event comes once the window is mapped
    bool done = false;
    bool onWayland = false;
    std::optional<wxRect> firstSeen;   // the window manager's own placement
    // A manager that never puts the window there exactly gives up its last
    // tries soon after it has framed the window, so that they cannot meet a
    // move by the user.
    std::chrono::steady_clock::time_point giveUp{};
    // How long a frame is waited for: a manager that frames the window late
    // (mutter's first start on a loaded machine took more than a second) is
    // still corrected for; once it is past, an unframed window is taken as
    // placed where it is.
    std::chrono::steady_clock::time_point frameGivenUp{};
    // Looks again while the window manager has not yet framed the window.
    wxTimer recheck;

    // What is corrected: the window manager's own first placement, and a
    // near miss after a correction (a frame whose size GTK learnt late). A
    // window anywhere else was put there on purpose (by the user, a pager or
    // a tiling script), and a window far larger than asked was maximised:
    // neither is undone here.
    bool IsDeliberateChange(const wxRect& frame) const
    {
        const bool moved = firstSeen && frame.GetPosition() != firstSeen->GetPosition() &&
                           (std::abs(frame.x - placement.x) > kFrameSizedMiss ||
                            std::abs(frame.y - placement.y) > kFrameSizedMiss);
        const bool maximised = frame.width > placement.width + kFrameSizedMiss ||
                               frame.height > placement.height + kFrameSizedMiss;
        return moved || maximised;
    }

    void Check()
    {
        if (done || !mapped || !window.IsShown())
            return;
        wxRect frame;
        bool framed = false;
        // Where the display server has no global coordinates (Wayland), no
        // client can place its window.
        const bool placed = GetFrameRect(window, frame, framed);
        const auto now = std::chrono::steady_clock::now();
        // A window manager that reports its frame only after mapping (fluxbox,
        // mutter from 44 with its separate frames client) adds it around the
        // client area at first: until then the window is not where it will
        // be. Without a window manager no frame comes, and the window stays as
        // it is.
        // GTK maps a new window before its first allocation, at a size of a
        // few pixels: that is no placement of the window manager's yet.
        constexpr int kUnallocated = 8;
        const bool allocated = frame.width - kFrameSizedMiss > kUnallocated ||
                               frame.height - kFrameSizedMiss > kUnallocated;
        if (placed && (!framed || !allocated) && now < frameGivenUp)
        {
            recheck.StartOnce(kRecheckMs);
            return;
        }
        if (placed && !firstSeen)
        {
            firstSeen = frame;
            giveUp = now + kCorrectionsFor;
        }
        const bool late = now > giveUp;
        if (!placed || frame == placement || IsDeliberateChange(frame) || correctionsLeft <= 0 || late)
        {
            wxLogTrace(kTraceMask, "placement: frame at %d,%d %dx%d, done", frame.x, frame.y, frame.width,
                       frame.height);
            done = true;
            return;
        }
        wxLogTrace(kTraceMask, "placement: frame at %d,%d %dx%d, asked again", frame.x, frame.y, frame.width,
                   frame.height);
        --correctionsLeft;
        const wxSize size = ToolkitSizeForFrame(window, placement.GetSize());
        window.SetSize(placement.x, placement.y, size.x, size.y, wxSIZE_AUTO);
    }

    // Wayland lets no client place its window, and GTK draws the frame there
    // inside the size the toolkit asked for, which leaves the client area
    // short: it is given the whole size instead. The toolkit learns the
    // frame's size from its first allocation, which may come before or after
    // the show event, so every size change is looked at; a compositor that
    // insists on another size is given in to after a few tries.
    void GrowWaylandClient()
    {
        const wxSize client = window.GetClientSize();
        const wxSize wanted = placement.GetSize();
        if ((client.x >= wanted.x && client.y >= wanted.y) || correctionsLeft <= 0)
            return;
        --correctionsLeft;
        window.SetClientSize(wanted);
    }
};
}

wxSize ToolkitSizeForFrame(wxTopLevelWindow& window, const wxSize& frameSize)
{
    GdkWindow* const gdkWindow = GdkWindowOf(window);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return frameSize;
    const std::optional<FrameSides> sides = FrameSidesOf(gdkWindow);
    // The toolkit counts a frame it knows of in the window's size, and so in
    // what it is asked for; one it has not been told of is taken off here.
    const bool toolkitKnowsFrame = window.GetSize() != window.GetClientSize();
    if (!sides || toolkitKnowsFrame)
        return frameSize;
    return wxSize(std::max(1, frameSize.x - sides->left - sides->right),
                  std::max(1, frameSize.y - sides->top - sides->bottom));
}

void LetBeMinimised(wxTopLevelWindow& window)
{
    if (GtkWidget* widget = window.GetHandle())
        gtk_window_set_type_hint(GTK_WINDOW(widget), GDK_WINDOW_TYPE_HINT_NORMAL);
}

void KeepFirstPlacement(wxTopLevelWindow& window, const wxRect& placement)
{
    auto keeper = std::make_shared<PlacementKeeper>(window, placement);
    window.Bind(wxEVT_SHOW, [keeper](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown())
            return;
        GdkWindow* const gdkWindow = GdkWindowOf(keeper->window);
        if (gdkWindow && !GDK_IS_X11_WINDOW(gdkWindow))
        {
            keeper->onWayland = true;
            keeper->done = true;
            keeper->GrowWaylandClient();
        }
        if (!keeper->done)
        {
            keeper->mapped = true;
            const auto now = std::chrono::steady_clock::now();
            keeper->giveUp = now + kCorrectionsFor;
            keeper->frameGivenUp = now + kFrameWaitedFor;
            keeper->window.CallAfter([keeper] { keeper->Check(); });
        }
    });
    const auto onChange = [keeper](wxEvent& event) {
        event.Skip();
        if (keeper->onWayland && event.GetEventType() == wxEVT_SIZE)
            keeper->window.CallAfter([keeper] { keeper->GrowWaylandClient(); });
        else if (keeper->mapped && !keeper->done)
            keeper->window.CallAfter([keeper] { keeper->Check(); });
    };
    window.Bind(wxEVT_MOVE, onChange);
    window.Bind(wxEVT_SIZE, onChange);
}

void KeepFromBeingMaximised(wxTopLevelWindow& window, const wxRect& placement)
{
    // The size is asked for again once the window manager has restored the
    // window: asked for while it is still maximised, it would change the
    // maximised size instead.
    auto restoring = std::make_shared<bool>(false);
    window.Bind(wxEVT_MAXIMIZE, [&window, restoring](wxMaximizeEvent&) {
        *restoring = true;
        window.CallAfter([&window] { window.Maximize(false); });
    });
    window.Bind(wxEVT_SIZE, [&window, restoring, &placement](wxSizeEvent& event) {
        event.Skip();
        if (*restoring && !window.IsMaximized())
        {
            *restoring = false;
            window.CallAfter([&window, &placement] { window.SetSize(ToolkitSizeForFrame(window, placement.GetSize())); });
        }
    });
}
