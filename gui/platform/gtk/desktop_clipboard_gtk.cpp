// GTK, the clipboard:
// - the text offered as UTF-8 (UTF8_STRING, text/plain;charset=utf-8) and as
//   Latin-1 (STRING), each target answering with the text: characters beyond
//   Latin-1 are replaced in STRING ("..." for the ellipsis, "?" else), where
//   GTK's own conversion would answer with nothing;
// - handed to a clipboard manager where one runs.
// Left to GTK: the selection's protocol.
#include "gui/desktop.h"

#include <wx/string.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <string>

namespace
{
enum Target : guint
{
    kUtf8,
    kLatin1,
};

std::string AsLatin1(const std::string& utf8)
{
    std::string latin1;
    for (const gchar* at = utf8.c_str(); *at; at = g_utf8_next_char(at))
    {
        const gunichar c = g_utf8_get_char(at);
        if (c == 0x2026)
            latin1 += "...";
        else
            latin1 += c < 0x100 ? static_cast<char>(c) : '?';
    }
    return latin1;
}

void Answer(GtkClipboard*, GtkSelectionData* data, guint target, gpointer text)
{
    const std::string& utf8 = *static_cast<const std::string*>(text);
    if (target == kUtf8)
    {
        gtk_selection_data_set_text(data, utf8.c_str(), static_cast<gint>(utf8.size()));
        return;
    }
    const std::string latin1 = AsLatin1(utf8);
    gtk_selection_data_set(data, gdk_atom_intern_static_string("STRING"), 8,
                           reinterpret_cast<const guchar*>(latin1.data()), static_cast<gint>(latin1.size()));
}

void Forget(GtkClipboard*, gpointer text)
{
    delete static_cast<std::string*>(text);
}
}

void PutOnClipboard(wxTopLevelWindow&, const wxString& text)
{
    static const GtkTargetEntry targets[] = {
        {const_cast<gchar*>("UTF8_STRING"), 0, kUtf8},
        {const_cast<gchar*>("text/plain;charset=utf-8"), 0, kUtf8},
        {const_cast<gchar*>("STRING"), 0, kLatin1},
    };
    GtkClipboard* const clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    auto* kept = new std::string(text.utf8_string());
    if (!gtk_clipboard_set_with_data(clipboard, targets, G_N_ELEMENTS(targets), Answer, Forget, kept))
    {
        delete kept;
        return;
    }
    // Handed to a clipboard manager where one runs, so that it outlives the
    // helper.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    gtk_clipboard_store(clipboard);
}
