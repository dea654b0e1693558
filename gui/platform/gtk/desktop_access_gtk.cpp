// GTK, screen readers (ATK):
// - names for the accessibility tree: the banner's, the module rows' with
//   their versions, the version column marked redundant; Start Server's
//   description; the window's role, dialog;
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

void PresentAsDialogToScreenReaders(wxTopLevelWindow& window)
{
    if (AtkObject* accessible = AccessibleOf(window))
        atk_object_set_role(accessible, ATK_ROLE_DIALOG);
}

namespace
{
// GTK exposes a message box as an alert named after its kind
// ("Information"), of which Orca 43 says nothing at all, not even for a plain
// GTK program's box; as a dialog named by its title it reads the title and
// the message, as it reads the window.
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
