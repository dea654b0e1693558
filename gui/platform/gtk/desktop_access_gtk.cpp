// GTK, screen readers (ATK):
// - names for the accessibility tree: the banner's, each module row's name
//   label's with its version, the version labels marked redundant; Start
//   Server's description; the window's role, dialog; the guidance related to
//   no control;
// - a button's mnemonic as its key shortcut, Alt and the letter, the message
//   boxes' buttons' too;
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

namespace
{
void RemoveRelation(AtkObject* from, AtkRelationType type, AtkObject* to)
{
    AtkRelationSet* const relations = atk_object_ref_relation_set(from);
    if (!relations)
        return;
    if (AtkRelation* relation = atk_relation_set_get_relation_by_type(relations, type))
    {
        atk_relation_remove_target(relation, to);
        GPtrArray* const targets = atk_relation_get_target(relation);
        if (!targets || targets->len == 0)
            atk_relation_set_remove(relations, relation);
    }
    g_object_unref(relations);
}

void UndoMnemonicWidget(GtkLabel* label)
{
    GtkWidget* const labelled = gtk_label_get_mnemonic_widget(label);
    if (!labelled)
        return;
    gtk_label_set_mnemonic_widget(label, nullptr);
    // A relation a reader has asked for already stays in the accessible's set.
    AtkObject* const text = gtk_widget_get_accessible(GTK_WIDGET(label));
    AtkObject* const control = gtk_widget_get_accessible(labelled);
    if (text && control)
    {
        RemoveRelation(text, ATK_RELATION_LABEL_FOR, control);
        RemoveRelation(control, ATK_RELATION_LABELLED_BY, text);
    }
}

void OnMnemonicWidgetSet(GObject* label, GParamSpec*, gpointer)
{
    UndoMnemonicWidget(GTK_LABEL(label));
}
}

// The toolkit gives each label the control after it in the tab order as its
// mnemonic widget whenever it orders the window's controls anew (first as
// the window's first idle time comes), so it is undone each time.
void ReadWithTheWindowByScreenReaders(wxWindow& label)
{
    GtkWidget* const widget = label.GetHandle();
    if (!widget || !GTK_IS_LABEL(widget))
        return;
    UndoMnemonicWidget(GTK_LABEL(widget));
    g_signal_connect(widget, "notify::mnemonic-widget", G_CALLBACK(OnMnemonicWidgetSet), nullptr);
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

namespace
{
using AttributesGetter = AtkAttributeSet* (*)(AtkObject*);

GQuark OwnAttributesGetterQuark()
{
    return g_quark_from_static_string("quillmark-own-attributes-getter");
}

AttributesGetter OwnAttributesGetter(AtkObject* accessible)
{
    // A type made after the patch inherits it from the patched one.
    for (GType type = G_OBJECT_TYPE(accessible); type; type = g_type_parent(type))
        if (gpointer getter = g_type_get_qdata(type, OwnAttributesGetterQuark()))
            return reinterpret_cast<AttributesGetter>(getter);
    return nullptr;
}

GtkLabel* MnemonicLabelIn(GtkWidget* widget)
{
    if (GTK_IS_LABEL(widget))
        return gtk_label_get_use_underline(GTK_LABEL(widget)) ? GTK_LABEL(widget) : nullptr;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* const children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkLabel* found = nullptr;
    for (GList* child = children; child && !found; child = child->next)
        found = MnemonicLabelIn(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

// GTK 3 gives a button's mnemonic only as the key binding of its action,
// which Orca 48 reads as a mnemonic, spoken only where the user asked for
// mnemonics; a control's key shortcut it speaks from the "keyshortcuts"
// attribute (ARIA's form, "Alt+O"), which GTK 4 gives every mnemonic.
AtkAttributeSet* AttributesWithKeyShortcut(AtkObject* accessible)
{
    const AttributesGetter own = OwnAttributesGetter(accessible);
    AtkAttributeSet* attributes = own ? own(accessible) : nullptr;
    GtkWidget* const widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
    GtkLabel* const label = widget && GTK_IS_BUTTON(widget) ? MnemonicLabelIn(widget) : nullptr;
    const guint keyval = label ? gtk_label_get_mnemonic_keyval(label) : GDK_KEY_VoidSymbol;
    const gunichar key = keyval == GDK_KEY_VoidSymbol ? 0 : gdk_keyval_to_unicode(gdk_keyval_to_upper(keyval));
    if (key == 0 || !g_unichar_isgraph(key))
        return attributes;
    gchar character[8] = {};
    g_unichar_to_utf8(key, character);
    auto* const shortcut = g_new(AtkAttribute, 1);
    shortcut->name = g_strdup("keyshortcuts");
    shortcut->value = g_strconcat("Alt+", character, nullptr);
    return g_slist_append(attributes, shortcut);
}

void AnnounceMnemonicOf(GtkWidget* button)
{
    AtkObject* const accessible = gtk_widget_get_accessible(button);
    if (!accessible)
        return;
    AtkObjectClass* const kind = ATK_OBJECT_GET_CLASS(accessible);
    if (kind->get_attributes == AttributesWithKeyShortcut)
        return;
    g_type_set_qdata(G_OBJECT_TYPE(accessible), OwnAttributesGetterQuark(),
                     reinterpret_cast<gpointer>(kind->get_attributes));
    kind->get_attributes = AttributesWithKeyShortcut;
}

void AnnounceMnemonicsWithin(GtkWidget* widget, gpointer)
{
    if (GTK_IS_BUTTON(widget))
        AnnounceMnemonicOf(widget);
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), AnnounceMnemonicsWithin, nullptr);
}
}

void AnnounceMnemonicToScreenReaders(wxWindow& button)
{
    if (GtkWidget* widget = button.GetHandle())
        AnnounceMnemonicOf(widget);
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
// the message, as it reads the window. Its buttons tell their mnemonics as
// the window's do. A box, too, can become active before it is allocated.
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
    AnnounceMnemonicsWithin(widget, nullptr);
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
