// Prints the colours the GTK theme in use gives a shown window and a label
// in it, as "background r g b" and "text r g b": what a program that keeps
// the theme's look draws with.
#include <gtk/gtk.h>

#include <cstdio>

namespace
{
int Channel(double value)
{
    return static_cast<int>(value * 255 + 0.5);
}

void Print(const char* what, const GdkRGBA& colour)
{
    std::printf("%s %d %d %d\n", what, Channel(colour.red), Channel(colour.green), Channel(colour.blue));
}
}

int main(int argc, char** argv)
{
    if (!gtk_init_check(&argc, &argv))
        return 2;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* label = gtk_label_new("Version");
    gtk_container_add(GTK_CONTAINER(window), label);
    gtk_widget_show_all(window);
    while (gtk_events_pending())
        gtk_main_iteration();
    GdkRGBA* background = nullptr;
    gtk_style_context_get(gtk_widget_get_style_context(window), GTK_STATE_FLAG_NORMAL, "background-color",
                          &background, nullptr);
    GdkRGBA text{};
    gtk_style_context_get_color(gtk_widget_get_style_context(label), GTK_STATE_FLAG_NORMAL, &text);
    Print("background", *background);
    Print("text", text);
    gdk_rgba_free(background);
    return 0;
}
