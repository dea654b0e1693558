// GTK, the boxes of the window's modal run:
// - the main window no longer marked modal while a box of its run is up;
// - keys pressed before a box of the modal run could be seen kept from it.
// Left to GTK and the window manager: stacking a modal box above the window
// it is transient for.
#include "gui/desktop.h"

#include <wx/dialog.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <map>

void LetBoxesStackAbove(wxDialog& dialog)
{
    if (GtkWidget* widget = dialog.GetHandle())
        gtk_window_set_modal(GTK_WINDOW(widget), FALSE);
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
