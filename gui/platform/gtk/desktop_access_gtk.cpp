// GTK, screen readers (ATK):
// - names for the accessibility tree: the banner's, the module rows' with
//   their versions, the version column marked redundant; Start Server's
//   description; the window's role, dialog.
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
