// GTK, screen readers (ATK):
// - names for the accessibility tree: the banner's, each module row's name
//   label's with its version, the version labels marked redundant; Start
//   Server's description; the window's role, dialog;
// - the toolkit's message boxes a dialog named by their title.
// Left to GTK: every other accessible object and role.
#include "gui/desktop.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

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

void DescribeForScreenReaders(wxWindow& control, const wxString& description)
{
    if (AtkObject* accessible = AccessibleOf(control))
        atk_object_set_description(accessible, description.utf8_str());
}

namespace
{
// GTK tells a control showing only while it has an allocation on screen, yet
// tells a reader it became showing as it is mapped. Under mutter a window is
// mapped, and often activated, before GTK allocates it on a later frame; a
// reader that fetched the window's and its controls' states in between keeps
// them not showing, passes over the window, reads its title alone as the
// focus comes to OK, and does not read a window it has taken as active
// again. So as the window becomes active it is allocated at the size the
// manager configured, where it was not yet, and the reader is told of every
// control showing before it handles the activation. Where that size is not
// known yet, the reader is told once all is allocated.
bool HasAllocation(GtkWidget* widget)
{
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    return allocation.x + allocation.width > 0 || allocation.y + allocation.height > 0;
}

void FindUnallocated(GtkWidget* widget, gpointer found)
{
    if (*static_cast<bool*>(found) || !gtk_widget_get_mapped(widget))
        return;
    if (!HasAllocation(widget))
        *static_cast<bool*>(found) = true;
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), FindUnallocated, found);
}

bool AnythingUnallocated(GtkWidget* window)
{
    bool found = false;
    FindUnallocated(window, &found);
    return found;
}

// A reader keeps each object's states as they were last told, and GTK tells
// a control showing only as it is mapped, before the allocation that makes it
// showing: every mapped control inside is told again.
void TellShowing(GtkWidget* widget, gpointer)
{
    if (!gtk_widget_get_mapped(widget))
        return;
    if (AtkObject* accessible = gtk_widget_get_accessible(widget))
        atk_object_notify_state_change(accessible, ATK_STATE_SHOWING, TRUE);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), TellShowing, nullptr);
}

// GTK allocates the window this size itself on its next frame.
bool AllocateAsConfigured(GtkWidget* window)
{
    GdkWindow* const configured = gtk_widget_get_window(window);
    if (!configured)
        return false;
    GtkAllocation allocation{0, 0, gdk_window_get_width(configured), gdk_window_get_height(configured)};
    if (allocation.width <= 1 || allocation.height <= 1)
        return false;
    gtk_widget_get_preferred_size(window, nullptr, nullptr);
    gtk_widget_size_allocate(window, &allocation);
    return true;
}

constexpr guint kLookForAllocationsMs = 50;
constexpr int kLooksForAllocations = 40;
constexpr const char* kLooksLeftKey = "quillmark-looks-for-allocations";

gboolean TellShownAndActiveOnceAllocated(gpointer window)
{
    GtkWidget* const widget = GTK_WIDGET(window);
    const int looksLeft = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kLooksLeftKey)) - 1;
    g_object_set_data(G_OBJECT(widget), kLooksLeftKey, GINT_TO_POINTER(looksLeft));
    if (looksLeft > 0 && gtk_widget_get_mapped(widget) && AnythingUnallocated(widget))
        return G_SOURCE_CONTINUE;
    g_object_set_data(G_OBJECT(widget), kLooksLeftKey, nullptr);
    AtkObject* const accessible = gtk_widget_get_accessible(widget);
    if (accessible && gtk_widget_get_mapped(widget) && gtk_window_is_active(GTK_WINDOW(widget)))
    {
        TellShowing(widget, nullptr);
        g_signal_emit_by_name(accessible, "activate");
    }
    g_object_unref(window);
    return G_SOURCE_REMOVE;
}

void OnActiveChanged(GObject* window, GParamSpec*, gpointer)
{
    GtkWidget* const widget = GTK_WIDGET(window);
    if (!gtk_window_is_active(GTK_WINDOW(widget)) || g_object_get_data(window, kLooksLeftKey))
        return;
    if (AnythingUnallocated(widget))
        AllocateAsConfigured(widget);
    if (!AnythingUnallocated(widget))
    {
        TellShowing(widget, nullptr);
        return;
    }
    g_object_set_data(window, kLooksLeftKey, GINT_TO_POINTER(kLooksForAllocations + 1));
    g_timeout_add(kLookForAllocationsMs, TellShownAndActiveOnceAllocated, g_object_ref(window));
}

void TellShowingWhenActivated(GtkWidget* window)
{
    if (!g_signal_handler_find(window, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                               reinterpret_cast<gpointer>(OnActiveChanged), nullptr))
        g_signal_connect(window, "notify::is-active", G_CALLBACK(OnActiveChanged), nullptr);
}
}

void PresentAsDialogToScreenReaders(wxTopLevelWindow& window)
{
    if (AtkObject* accessible = AccessibleOf(window))
        atk_object_set_role(accessible, ATK_ROLE_DIALOG);
    if (GtkWidget* widget = window.GetHandle())
        TellShowingWhenActivated(widget);
}

namespace
{
// GTK exposes a message box as an alert named after its kind
// ("Information"), of which Orca 43 says nothing at all, not even for a plain
// GTK program's box; as a dialog named by its title it reads the title and
// the message, as it reads the window. A box, too, can become active before
// it is allocated.
gboolean OnWidgetShown(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    GtkWidget* const widget = GTK_WIDGET(g_value_get_object(&values[0]));
    if (!GTK_IS_MESSAGE_DIALOG(widget))
        return TRUE;
    if (AtkObject* accessible = gtk_widget_get_accessible(widget))
    {
        atk_object_set_role(accessible, ATK_ROLE_DIALOG);
        if (const gchar* title = gtk_window_get_title(GTK_WINDOW(widget)); title && *title)
            atk_object_set_name(accessible, title);
    }
    TellShowingWhenActivated(widget);
    return TRUE;
}
}

void PresentBoxesToScreenReaders()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, OnWidgetShown, nullptr, nullptr);
}

void LetScreenReadersJoin()
{
    // The toolkit's accessibility bridge joins the reader's registry from an
    // idle callback, which a window's own events (its map, its activation)
    // run ahead of: a box shown before the first loop went idle, as the
    // missing module's is, was made and activated unheard. What the loop has
    // pending now is run first.
    for (int pending = 0; pending < 100 && g_main_context_pending(nullptr); ++pending)
        g_main_context_iteration(nullptr, FALSE);
}
