// Prints the colours the GTK theme in use gives a window and a label in it,
// as "background r g b" and "text r g b": what a program that keeps the
// theme's look draws with. The window is never shown: a program that maps a
// window and ends at once leaves the window manager a map request to handle
// after the window is gone, and the X server gives the next program the same
// window ids, so the manager would take that program's window for this one
// and lose it as this one's destruction comes in.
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
