// GTK (X11 and Wayland):
// - the text scale from the screen's font resolution, followed while the
//   window is open; the work area of the monitor from GDK;
// - the first placement asked for again until the window manager has framed
//   the window where it was asked to be; on Wayland the client area grown to
//   the layout's size instead;
// - the window mapped as an ordinary one, so that every window manager
//   offers to minimise it;
// - labels fitted again once shown, when GTK has measured their new font;
// - a maximised window restored at once (fluxbox);
// - the main window no longer marked modal while a box of its run is up;
// - keys pressed before a box of the modal run could be seen kept from it;
// - names for the accessibility tree: the banner's, the module rows' with
//   their versions, the version column marked redundant;
// - button and group-box edges and the focus mark in the helper's colours,
//   the focus marked from the start and drawn again after an activation.
// Left to the window manager: everything after the first placement, the
// frame, minimising.
#include "gui/desktop.h"

#include "common/trace.h"
#include "gui/colours.h"

#include <wx/log.h>

#include <wx/bmpbndl.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace
{
GdkWindow* GdkWindowOf(wxTopLevelWindow& window)
{
    GtkWidget* const widget = window.GetHandle();
    return widget ? gtk_widget_get_window(widget) : nullptr;
}

// Where the window and its visible frame really are, as the X server has
// them: the client area widened by the frame the window manager reports
// (_NET_FRAME_EXTENTS). The toolkit's own rectangle is the one it last asked
// for until the window manager reports back, which may come late, and the
// frame window's own extents include the invisible borders that mutter and
// metacity add for resizing. `framed` tells whether the window manager has
// reported its frame yet.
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
    rect = wxRect(x, y, gdk_window_get_width(gdkWindow), gdk_window_get_height(gdkWindow));

    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    framed = false;
    if (XGetWindowProperty(display, GDK_WINDOW_XID(gdkWindow), XInternAtom(display, "_NET_FRAME_EXTENTS", False),
                           0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4)
    {
        const auto* extents = reinterpret_cast<const long*>(data);   // left, right, top, bottom
        rect = wxRect(rect.x - static_cast<int>(extents[0]), rect.y - static_cast<int>(extents[2]),
                      rect.width + static_cast<int>(extents[0] + extents[1]),
                      rect.height + static_cast<int>(extents[2] + extents[3]));
        framed = true;
    }
    if (data)
        XFree(data);
    return true;
}

// How soon the placement is looked at again while the frame is not known.
constexpr int kRecheckMs = 20;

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
    // tries soon, so that they cannot meet a move by the user.
    std::chrono::steady_clock::time_point giveUp{};
    // Looks again while the window manager has not yet framed the window.
    wxTimer recheck;

    // What is corrected: the window manager's own first placement, and a
    // near miss after a correction (a frame whose size GTK learnt late). A
    // window anywhere else was put there on purpose (by the user, a pager or
    // a tiling script), and a window far larger than asked was maximised:
    // neither is undone here.
    bool IsDeliberateChange(const wxRect& frame) const
    {
        constexpr int kFrameSizedMiss = 64;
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
        const bool late = std::chrono::steady_clock::now() > giveUp;
        // A window manager that reports its frame only after mapping (fluxbox)
        // adds it around the client area at first: until then the window is
        // not where it will be. Without a window manager no frame comes, and
        // the window stays as it is.
        if (placed && !framed && !late)
        {
            recheck.StartOnce(kRecheckMs);
            return;
        }
        if (placed && !firstSeen)
            firstSeen = frame;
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
        window.SetSize(placement.x, placement.y, placement.width, placement.height, wxSIZE_AUTO);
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

double DesktopTextScale()
{
    GdkScreen* const screen = gdk_screen_get_default();
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1;
    return resolution > 96 ? resolution / 96 : 1.0;
}

wxRect WorkAreaAt(const wxPoint& point)
{
    GdkDisplay* const display = gdk_display_get_default();
    GdkMonitor* const monitor = display ? gdk_display_get_monitor_at_point(display, point.x, point.y) : nullptr;
    if (!monitor)
        return {};
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return {area.x, area.y, area.width, area.height};
}

namespace
{
// What FollowTextScaleChanges keeps with the window's widget; the signals
// from the screen and the settings are disconnected with the widget.
struct TextScaleFollower
{
    wxTopLevelWindow* window;
    std::function<void(double)> changed;
    bool pending = false;
    guint fallback = 0;
};

constexpr const char* kFollowerKey = "quillmark-text-scale-follower";
// Where GTK styles nothing again after a change, the window is laid out all
// the same after this long.
constexpr guint kRestyleFallbackMs = 500;

TextScaleFollower* FollowerOf(gpointer widget)
{
    return static_cast<TextScaleFollower*>(g_object_get_data(G_OBJECT(widget), kFollowerKey));
}

void LayOutAgain(TextScaleFollower& follower)
{
    if (!follower.pending)
        return;
    follower.pending = false;
    if (follower.fallback)
        g_source_remove(follower.fallback);
    follower.fallback = 0;
    TextScaleFollower* const target = &follower;
    follower.window->CallAfter([target] { target->changed(DesktopTextScale()); });
}

gboolean OnRestyleFallback(gpointer widget)
{
    if (TextScaleFollower* follower = FollowerOf(widget))
    {
        follower->fallback = 0;
        LayOutAgain(*follower);
    }
    return G_SOURCE_REMOVE;
}

// GTK tells of a new resolution or font before it has styled its widgets
// anew (under a compositing window manager that can be a frame later), and
// text measured in between still has the old size: the window is laid out
// once GTK has styled it again.
void OnTextScaleChanged(GObject*, GParamSpec*, gpointer widget)
{
    TextScaleFollower* const follower = FollowerOf(widget);
    // The resolution and the font often change together: one new layout.
    if (!follower || follower->pending)
        return;
    follower->pending = true;
    follower->fallback = g_timeout_add(kRestyleFallbackMs, OnRestyleFallback, widget);
}

void OnWindowRestyled(GtkWidget* widget, gpointer)
{
    if (TextScaleFollower* follower = FollowerOf(widget))
        LayOutAgain(*follower);
}
}

void FollowTextScaleChanges(wxTopLevelWindow& window, std::function<void(double)> changed)
{
    GtkWidget* const widget = window.GetHandle();
    GdkScreen* const screen = gdk_screen_get_default();
    if (!widget || !screen)
        return;
    g_object_set_data_full(G_OBJECT(widget), kFollowerKey, new TextScaleFollower{&window, std::move(changed)},
                           [](gpointer data) {
                               auto* follower = static_cast<TextScaleFollower*>(data);
                               if (follower->fallback)
                                   g_source_remove(follower->fallback);
                               delete follower;
                           });
    g_signal_connect_after(widget, "style-updated", G_CALLBACK(OnWindowRestyled), nullptr);
    g_signal_connect_object(screen, "notify::resolution", G_CALLBACK(OnTextScaleChanged), widget, GConnectFlags(0));
    if (GtkSettings* settings = gtk_settings_get_for_screen(screen))
        g_signal_connect_object(settings, "notify::gtk-font-name", G_CALLBACK(OnTextScaleChanged), widget,
                                GConnectFlags(0));
}

wxBitmapBundle PictureForItsPlace(const wxBitmap& picture)
{
    return wxBitmapBundle(picture);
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
            keeper->giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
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
            window.CallAfter([&window, &placement] { window.SetSize(placement.GetSize()); });
        }
    });
}

namespace
{
void Refit(wxStaticText& label)
{
    label.InvalidateBestSize();
    label.SetSize(label.GetBestSize());
}

// After GTK's own handler, which has dropped the label's old measures.
void RefitRestyled(GtkWidget*, gpointer label)
{
    Refit(*static_cast<wxStaticText*>(label));
}
}

void RefitWhenShown(wxStaticText& label)
{
    wxWindow* const top = wxGetTopLevelParent(&label);
    if (!top)
        return;
    wxStaticText* const target = &label;
    top->Bind(wxEVT_SHOW, [target](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            Refit(*target);
    });
    // A new font, or a new font resolution, reaches the label's measures only
    // when GTK styles it again, some time after the font was set.
    if (GtkWidget* widget = label.GetHandle())
        g_signal_connect_after(widget, "style-updated", G_CALLBACK(RefitRestyled), target);
}

void LetBoxesStackAbove(wxDialog& dialog)
{
    if (GtkWidget* widget = dialog.GetHandle())
        gtk_window_set_modal(GTK_WINDOW(widget), FALSE);
}

namespace
{
constexpr const char* kDarkWindowClass = "quillmark-dark";

void AddClass(GtkWidget* widget, const char* name)
{
    if (widget)
        gtk_style_context_add_class(gtk_widget_get_style_context(widget), name);
}

// Restored from being minimised under mutter, on a busy machine, the window
// sometimes shows its focus mark only after the next pointer motion: the
// drawing for its activation does not reach the screen. Drawn once more a
// moment after it becomes active, it always does.
constexpr guint kRedrawAfterActivationMs = 150;

gboolean Redraw(gpointer window)
{
    gtk_widget_queue_draw(GTK_WIDGET(window));
    g_object_unref(window);
    return G_SOURCE_REMOVE;
}

void RedrawSoonAfterActivation(GObject* window, GParamSpec*, gpointer)
{
    if (gtk_window_is_active(GTK_WINDOW(window)))
        g_timeout_add(kRedrawAfterActivationMs, Redraw, g_object_ref(window));
}

// One provider for the screen, scoped to the helper's own window by its
// class, so the toolkit's boxes keep the theme's look; above the toolkit's
// own per-widget colours, which set the face and the label only.
void InstallEdgeStyle()
{
    static bool installed = false;
    GdkScreen* const screen = gdk_screen_get_default();
    if (installed || !screen)
        return;
    installed = true;
    const wxString edge = kEdgeGrey.GetAsString(wxC2S_HTML_SYNTAX);
    const wxString css = wxString::Format(
        "window.%s button { border: 1px solid %s; border-radius: 3px; box-shadow: none;"
        " outline: 1px dashed #ffffff; outline-offset: -4px; }"
        "window.%s frame > border { border: 1px solid %s; box-shadow: none; }",
        kDarkWindowClass, edge, kDarkWindowClass, edge);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.utf8_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    g_object_unref(provider);
}
}

void DrawOwnEdgesAndFocus(wxTopLevelWindow& window)
{
    InstallEdgeStyle();
    GtkWidget* const widget = window.GetHandle();
    AddClass(widget, kDarkWindowClass);
    if (widget)
        g_signal_connect(widget, "notify::is-active", G_CALLBACK(RedrawSoonAfterActivation), nullptr);
    // GTK marks the focus only once a key has been pressed in the window.
    window.Bind(wxEVT_SHOW, [&window](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown() && window.GetHandle())
            gtk_window_set_focus_visible(GTK_WINDOW(window.GetHandle()), TRUE);
    });
}

namespace
{
AtkObject* AccessibleOf(wxWindow& control)
{
    GtkWidget* const widget = control.GetHandle();
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}
}

void NameForScreenReaders(wxWindow& control, const wxString& name)
{
    if (AtkObject* accessible = AccessibleOf(control))
        atk_object_set_name(accessible, name.utf8_str());
}

void LeaveOutForScreenReaders(wxWindow& control)
{
    if (AtkObject* accessible = AccessibleOf(control))
    {
        atk_object_set_role(accessible, ATK_ROLE_REDUNDANT_OBJECT);
        atk_object_set_name(accessible, "");
    }
}

namespace
{
// Faster than anyone reads a box and answers it.
constexpr guint32 kReactionMs = 150;

struct BoxKeyGuard
{
    GtkWidget* mainWindow = nullptr;
    // Each box's toplevel and the X server time it was mapped at.
    std::map<GtkWidget*, guint32> mappedAt;
};

BoxKeyGuard& Guard()
{
    static BoxKeyGuard guard;
    return guard;
}

gboolean OnWindowMapped(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    GtkWidget* const widget = GTK_WIDGET(g_value_get_object(&values[0]));
    GdkWindow* const window = gtk_widget_get_window(widget);
    if (GTK_IS_WINDOW(widget) && widget != Guard().mainWindow && window && GDK_IS_X11_WINDOW(window))
        Guard().mappedAt[widget] = gdk_x11_get_server_time(window);
    return TRUE;
}

gint OnKey(GtkWidget* grabWidget, GdkEventKey* event, gpointer)
{
    GtkWidget* const top = grabWidget ? gtk_widget_get_toplevel(grabWidget) : nullptr;
    const auto box = Guard().mappedAt.find(top);
    // Before its map event the box has no time yet: any key is too early.
    if (top && top != Guard().mainWindow && GTK_IS_WINDOW(top) && gtk_window_get_modal(GTK_WINDOW(top)) &&
        (box == Guard().mappedAt.end() || event->time < box->second + kReactionMs))
        return TRUE;
    return FALSE;
}
}

void IgnoreKeysBeforeBoxesAreSeen(wxDialog& dialog)
{
    BoxKeyGuard& guard = Guard();
    GtkWidget* const widget = dialog.GetHandle();
    GdkWindow* const window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !GDK_IS_X11_WINDOW(window))
        return;
    guard.mainWindow = widget;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, OnWindowMapped, nullptr,
                               nullptr);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    // The one place GTK 3 lets a program see a key before the window it
    // goes to; deprecated, still there in every GTK 3.
    gtk_key_snooper_install(OnKey, nullptr);
    G_GNUC_END_IGNORE_DEPRECATIONS
}
