// GTK, the window's look:
// - labels fitted again once shown, and whenever GTK has styled them anew
//   (a new font or font resolution);
// - button and group-box edges, the focus mark and the labels' ground in the
//   helper's colours,
//   the focus marked from the start and drawn again after an activation, its
//   width and inset following the layout's scale;
// - a high-contrast theme's colours, read from the theme, followed as the
//   theme changes;
// - pictures as they are.
// Left to the theme: everything else it draws.
#include "gui/desktop.h"

#include "gui/button.h"
#include "gui/colours.h"
#include "gui/label.h"

#include <wx/bmpbndl.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <cstring>

wxBitmapBundle PictureForItsPlace(const wxBitmap& picture)
{
    return wxBitmapBundle(picture);
}

namespace
{
// After GTK's own handler, which has dropped the label's old measures.
void RefitRestyled(GtkWidget*, gpointer label)
{
    static_cast<CLabel*>(label)->Refit();
}
}

void RefitWhenShownOrRestyled(CLabel& label)
{
    wxWindow* const top = wxGetTopLevelParent(&label);
    if (!top)
        return;
    CLabel* const target = &label;
    top->Bind(wxEVT_SHOW, [target](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            target->Refit();
    });
    // A new font, or a new font resolution, reaches the label's measures only
    // when GTK styles it again, some time after the font was set.
    if (GtkWidget* widget = label.GetHandle())
        g_signal_connect_after(widget, "style-updated", G_CALLBACK(RefitRestyled), target);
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
// own per-widget colours, which set the face and the label only. Loaded
// again with new colours.
GtkCssProvider* EdgeStyle()
{
    static GtkCssProvider* provider = nullptr;
    GdkScreen* const screen = gdk_screen_get_default();
    if (!provider && screen)
    {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
    return provider;
}

bool gEdgeStyleLoaded = false;

void LoadEdgeStyle(const Palette& palette)
{
    GtkCssProvider* const provider = EdgeStyle();
    if (!provider)
        return;
    gEdgeStyleLoaded = true;
    const wxString edge = palette.edge.GetAsString(wxC2S_HTML_SYNTAX);
    const wxString focus = palette.focus.GetAsString(wxC2S_HTML_SYNTAX);
    const wxString panel = palette.panel.GetAsString(wxC2S_HTML_SYNTAX);
    // Every label of the window is drawn on the panel, the buttons' too
    // (their face is the panel's colour).
    const wxString css = wxString::Format(
        "window.%s button { border: 1px solid %s; border-radius: 3px; box-shadow: none;"
        " outline: 1px dashed %s; outline-offset: -4px; }"
        "window.%s frame > border { border: 1px solid %s; box-shadow: none; }"
        "window.%s label { background-color: %s; }",
        kDarkWindowClass, edge, focus, kDarkWindowClass, edge, kDarkWindowClass, panel);
    gtk_css_provider_load_from_data(provider, css.utf8_str(), -1, nullptr);
}

// The dark palette's colours, where none were given yet.
void InstallEdgeStyle()
{
    if (gEdgeStyleLoaded)
        return;
    LoadEdgeStyle(DarkPalette());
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

void ColourEdgesFocusAndTexts(wxTopLevelWindow&, const Palette& palette)
{
    LoadEdgeStyle(palette);
}

namespace
{
// The themes GTK ships for high contrast, and GNOME's switch sets.
bool IsHighContrastTheme(const char* name)
{
    if (!name)
        return false;
    // GTK_THEME may name a variant: "HighContrast:dark".
    const std::size_t length = std::strcspn(name, ":");
    const auto is = [name, length](const char* theme) {
        return length == std::strlen(theme) && std::strncmp(name, theme, length) == 0;
    };
    return is("HighContrast") || is("HighContrastInverse");
}

bool HighContrastThemeInUse()
{
    // GTK_THEME, where set, is the theme whatever the settings say.
    if (const char* forced = g_getenv("GTK_THEME"); forced && *forced)
        return IsHighContrastTheme(forced);
    GtkSettings* const settings = gtk_settings_get_default();
    if (!settings)
        return false;
    gchar* name = nullptr;
    g_object_get(settings, "gtk-theme-name", &name, nullptr);
    const bool highContrast = IsHighContrastTheme(name);
    g_free(name);
    return highContrast;
}

// The theme's colours for a window's background and text, from a style
// context of its own: the window's own carries the helper's colours.
ContrastColours ThemeWindowColours()
{
    GtkWidgetPath* path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
    gtk_widget_path_iter_set_object_name(path, -1, "window");
    gtk_widget_path_iter_add_class(path, -1, "background");
    GtkStyleContext* context = gtk_style_context_new();
    gtk_style_context_set_path(context, path);
    GdkRGBA* background = nullptr;
    gtk_style_context_get(context, GTK_STATE_FLAG_NORMAL, "background-color", &background, nullptr);
    GdkRGBA text{};
    gtk_style_context_get_color(context, GTK_STATE_FLAG_NORMAL, &text);
    ContrastColours colours{background ? wxColour(*background) : *wxWHITE, wxColour(text)};
    if (background)
        gdk_rgba_free(background);
    g_object_unref(context);
    gtk_widget_path_free(path);
    return colours;
}

// What FollowHighContrastChanges keeps with the window's widget.
struct ContrastFollower
{
    wxTopLevelWindow* window;
    std::function<void()> changed;
};

constexpr const char* kContrastFollowerKey = "quillmark-contrast-follower";

// Called in the middle of GtkSettings' notification: the window takes its new
// colours once that is over.
void OnThemeChanged(GObject*, GParamSpec*, gpointer widget)
{
    auto* follower = static_cast<ContrastFollower*>(g_object_get_data(G_OBJECT(widget), kContrastFollowerKey));
    if (follower)
        follower->window->CallAfter([follower] { follower->changed(); });
}
}

std::optional<ContrastColours> DesktopHighContrast()
{
    if (!HighContrastThemeInUse())
        return std::nullopt;
    return ThemeWindowColours();
}

void FollowHighContrastChanges(wxTopLevelWindow& window, std::function<void()> changed)
{
    GtkWidget* const widget = window.GetHandle();
    GtkSettings* const settings = gtk_settings_get_default();
    if (!widget || !settings)
        return;
    g_object_set_data_full(G_OBJECT(widget), kContrastFollowerKey,
                           new ContrastFollower{&window, std::move(changed)},
                           [](gpointer data) { delete static_cast<ContrastFollower*>(data); });
    g_signal_connect_object(settings, "notify::gtk-theme-name", G_CALLBACK(OnThemeChanged), widget,
                            GConnectFlags(0));
}

namespace
{
constexpr const char* kFocusMarkKey = "quillmark-focus-mark";
}

void ScaleFocusMark(wxTopLevelWindow& window, double layoutScale)
{
    GtkWidget* const widget = window.GetHandle();
    if (!widget)
        return;
    auto* provider = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), kFocusMarkKey));
    if (!provider)
    {
        provider = gtk_css_provider_new();
        g_object_set_data_full(G_OBJECT(widget), kFocusMarkKey, provider, g_object_unref);
        for (wxWindow* child : window.GetChildren())
            if (GtkWidget* button = child->GetHandle(); button && GTK_IS_BUTTON(button))
                gtk_style_context_add_provider(gtk_widget_get_style_context(button), GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
    }
    // The outline is drawn outward from its offset: its inner side stays
    // where the inset puts it.
    const int width = FocusMarkWidth(layoutScale);
    const wxString css = wxString::Format("button { outline-width: %dpx; outline-offset: -%dpx; }", width,
                                          FocusMarkInset(layoutScale));
    gtk_css_provider_load_from_data(provider, css.utf8_str(), -1, nullptr);
}
