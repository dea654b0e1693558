/*
 * Clears GTK's modal flag on the dialog once its widget exists.
 */
#include "gui/box_stacking.h"

#include <wx/dialog.h>

#include <gtk/gtk.h>

void LetBoxesStackAbove(wxDialog& dialog)
{
    if (GtkWidget* widget = dialog.GetHandle())
        gtk_window_set_modal(GTK_WINDOW(widget), FALSE);
}
