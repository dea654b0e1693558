// GTK, the desktop's text scale:
// - the scale from the screen's font resolution (XSETTINGS Xft/DPI,
//   GDK_DPI_SCALE), which the toolkit's own DPI queries do not report;
// - followed while the window is open: a new resolution or GUI font lays
//   the window out again once GTK has styled it anew;
// - the work area of a monitor from GDK, followed while the window is open:
//   the root window's _NET_WORKAREA (a panel or dock that comes or goes) and
//   the screen's monitors and size (RandR).
// Left to GTK: reading the desktop's settings and the work area.
#include "gui/desktop.h"

#include <wx/font.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <functional>

double DesktopResolutionScale()
{
    GdkScreen* const screen = gdk_screen_get_default();
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1;
    return resolution > 96 ? resolution / 96 : 1.0;
}

wxFont DesktopGuiFont()
{
    GtkWidgetPath* const path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
    gtk_widget_path_iter_set_object_name(path, -1, "window");
    gtk_widget_path_append_type(path, GTK_TYPE_BUTTON);
    gtk_widget_path_iter_set_object_name(path, -1, "button");
    gtk_widget_path_append_type(path, GTK_TYPE_LABEL);
    gtk_widget_path_iter_set_object_name(path, -1, "label");
    GtkStyleContext* const style = gtk_style_context_new();
    gtk_style_context_set_path(style, path);
    gtk_widget_path_unref(path);
    PangoFontDescription* description = nullptr;
    gtk_style_context_get(style, GTK_STATE_FLAG_NORMAL, GTK_STYLE_PROPERTY_FONT, &description, nullptr);
    g_object_unref(style);
    if (!description)
        return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const char* const family = pango_font_description_get_family(description);
    const wxString face = !family                                          ? wxString("Sans")
                          : g_ascii_strcasecmp(family, "Sans Serif") == 0 ? wxString("Sans")
                                                                           : wxString::FromUTF8(family);
    const double points = pango_font_description_get_size(description) / double(PANGO_SCALE);
    const PangoStyle slant = pango_font_description_get_style(description);
    // Made from its parts: made from a font info or a description's text,
    // the font would check its family against every family installed.
    const wxFont made(wxFontInfo(points > 0 ? points : 10)
                 .FaceName(face)
                 .Style(slant == PANGO_STYLE_ITALIC    ? wxFONTSTYLE_ITALIC
                        : slant == PANGO_STYLE_OBLIQUE ? wxFONTSTYLE_SLANT
                                                       : wxFONTSTYLE_NORMAL)
                 .Weight(pango_font_description_get_weight(description)));
    pango_font_description_free(description);
    return made;
}

double FontRequestScaleFor(const wxWindow&, double)
{
    return 1.0;
}

wxRect WorkAreaAt(const wxPoint& point)
{
    GdkDisplay* const display = gdk_display_get_default();
    GdkMonitor* const monitor = display ? gdk_display_get_monitor_at_point(display, point.x, point.y) : nullptr;
    if (!monitor)
        return {};
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    // At GDK_SCALE=2 the window manager draws its frame in the screen's
    // pixels, and a side of an odd number of them is counted a pixel short
    // in the toolkit's: the window keeps one of its pixels inside each edge
    // pair, so that the frame stays on the work area.
    const int margin = gdk_monitor_get_scale_factor(monitor) > 1 ? 1 : 0;
    return {area.x, area.y, area.width - margin, area.height - margin};
}

double DesktopTextSizeScale()
{
    const wxFont font = DesktopGuiFont();
    // GNOME's default is Cantarell 11; every other desktop's is a 10 pt sans.
    const double defaultPoints = font.GetFaceName().StartsWith("Cantarell") ? 11.0 : 10.0;
    const double points = font.IsOk() ? font.GetFractionalPointSize() : defaultPoints;
    return points > defaultPoints ? points / defaultPoints : 1.0;
}

wxSize FrameSizeAt(const wxTopLevelWindow&, double)
{
    return {};
}

namespace
{
// What FollowDesktopTextChanges keeps with the window's widget; the signals
// from the screen and the settings are disconnected with the widget.
struct TextScaleFollower
{
    wxTopLevelWindow* window;
    std::function<void(double)> changed;
    bool pending = false;   // a change not yet laid out
    bool stale = false;     // a change GTK has not styled the window for yet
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
    follower.pending = false;
    if (follower.fallback)
        g_source_remove(follower.fallback);
    follower.fallback = 0;
    TextScaleFollower* const target = &follower;
    follower.window->CallAfter([target] { target->changed(DesktopResolutionScale()); });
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
// once GTK has styled it again. A window that is minimised may be styled
// only once it is shown again, after the fallback has laid it out with the
// old measures: the restyle then lays it out once more.
void OnTextScaleChanged(GObject*, GParamSpec*, gpointer widget)
{
    TextScaleFollower* const follower = FollowerOf(widget);
    if (!follower)
        return;
    follower->stale = true;
    // The resolution and the font often change together: one new layout.
    if (follower->pending)
        return;
    follower->pending = true;
    follower->fallback = g_timeout_add(kRestyleFallbackMs, OnRestyleFallback, widget);
}

void OnWindowRestyled(GtkWidget* widget, gpointer)
{
    TextScaleFollower* const follower = FollowerOf(widget);
    if (!follower || !(follower->pending || follower->stale))
        return;
    follower->stale = false;
    LayOutAgain(*follower);
}
}

void FollowDesktopTextChanges(wxTopLevelWindow& window, std::function<void(double)> changed)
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


namespace
{
// What FollowWorkAreaChanges keeps with the window's widget.
struct WorkAreaFollower
{
    wxTopLevelWindow* window;
    std::function<void()> changed;
    GdkWindow* root = nullptr;   // filtered for its property changes on X11
    Atom workArea = None;
    guint settle = 0;
};

constexpr const char* kWorkAreaFollowerKey = "quillmark-work-area-follower";
// A panel that starts sets its struts in steps, a new screen size comes with
// new monitors: one new layout after the last of them.
constexpr guint kWorkAreaSettleMs = 100;

gboolean OnWorkAreaSettled(gpointer data)
{
    auto* follower = static_cast<WorkAreaFollower*>(data);
    follower->settle = 0;
    wxTopLevelWindow* const window = follower->window;
    const std::function<void()> changed = follower->changed;
    window->CallAfter([changed] { changed(); });
    return G_SOURCE_REMOVE;
}

void WorkAreaMayHaveChanged(WorkAreaFollower& follower)
{
    if (follower.settle)
        g_source_remove(follower.settle);
    follower.settle = g_timeout_add(kWorkAreaSettleMs, OnWorkAreaSettled, &follower);
}

GdkFilterReturn OnRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer data)
{
    auto* follower = static_cast<WorkAreaFollower*>(data);
    const XEvent* event = static_cast<const XEvent*>(xevent);
    if (event->type == PropertyNotify && event->xproperty.atom == follower->workArea)
        WorkAreaMayHaveChanged(*follower);
    return GDK_FILTER_CONTINUE;
}

void OnScreenChanged(GdkScreen*, gpointer widget)
{
    if (auto* follower =
            static_cast<WorkAreaFollower*>(g_object_get_data(G_OBJECT(widget), kWorkAreaFollowerKey)))
        WorkAreaMayHaveChanged(*follower);
}
}

void FollowWorkAreaChanges(wxTopLevelWindow& window, std::function<void()> changed)
{
    GtkWidget* const widget = window.GetHandle();
    GdkScreen* const screen = gdk_screen_get_default();
    if (!widget || !screen)
        return;
    auto* follower = new WorkAreaFollower{&window, std::move(changed)};
    GdkWindow* const root = gdk_screen_get_root_window(screen);
    if (root && GDK_IS_X11_WINDOW(root))
    {
        follower->root = root;
        follower->workArea = XInternAtom(GDK_WINDOW_XDISPLAY(root), "_NET_WORKAREA", False);
        gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) |
                                                              GDK_PROPERTY_CHANGE_MASK));
        gdk_window_add_filter(root, OnRootEvent, follower);
    }
    g_object_set_data_full(G_OBJECT(widget), kWorkAreaFollowerKey, follower, [](gpointer data) {
        auto* ending = static_cast<WorkAreaFollower*>(data);
        if (ending->root)
            gdk_window_remove_filter(ending->root, OnRootEvent, ending);
        if (ending->settle)
            g_source_remove(ending->settle);
        delete ending;
    });
    g_signal_connect_object(screen, "monitors-changed", G_CALLBACK(OnScreenChanged), widget, GConnectFlags(0));
    g_signal_connect_object(screen, "size-changed", G_CALLBACK(OnScreenChanged), widget, GConnectFlags(0));
}
