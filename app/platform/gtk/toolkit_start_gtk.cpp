// GTK:
// - the X11 backend first, where GDK_BACKEND does not choose;
// - fontconfig's initialisation on a second thread while GTK starts (the
//   first text of a process parses the whole font configuration);
// - no crash on a Wayland compositor without a seat (see below);
// - a lost X connection ends the helper as TERM does, from the moment GTK
//   has opened the display (GTK's own handler exits with 1 and leaves the
//   module and the lock files);
// - GLib's messages of every level written to the error output without ever
//   waiting (GLib's own writer puts debug and info messages on the standard
//   output, and blocks on a full pipe), its fatal errors ending the helper
//   with -1 after their message.
// Left to GTK: everything else about the display.
#include "app/toolkit_start.h"

#include "app/platform/x11/display_loss_x11.h"
#include "app/process_lifetime.h"
#include "common/platform/posix/ending_signals.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <string>

void PreferAnX11Display()
{
    const char* chosen = std::getenv("GDK_BACKEND");
    if (chosen && *chosen)
        return;
    // Wayland, or whatever else GTK has, where no X server answers.
    gdk_set_allowed_backends("x11,*");
}

namespace
{
const char* LogDomain(const GLogField* fields, gsize count)
{
    for (gsize i = 0; i < count; ++i)
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0)
            return static_cast<const char*>(fields[i].value);
    return nullptr;
}

const char* Message(const GLogField* fields, gsize count)
{
    for (gsize i = 0; i < count; ++i)
        if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
            return static_cast<const char*>(fields[i].value);
    return "";
}

// GDK's own handler of a lost X connection, which the toolkit sets as it
// opens the display, says so in a debug message and exits with 1 at once,
// before the helper's handler takes its place: the message is where the
// helper can still end as every run ends.
bool SaysTheDisplayIsLost(const char* domain, const GLogField* fields, gsize count)
{
    const char* message = Message(fields, count);
    return domain && std::strcmp(domain, "Gdk") == 0 &&
           (std::strstr(message, "Fatal IO error") || std::strstr(message, "lost its connection"));
}

// GLib's own rule for what it writes: debug and informational messages only
// of the domains G_MESSAGES_DEBUG names ("all": every one). The debug
// messages are let through to the writer (g_log_set_debug_enabled), which
// GLib's own test of the rule would then no longer drop.
bool WouldDrop(GLogLevelFlags level, const char* domain)
{
    if (!(level & (G_LOG_LEVEL_DEBUG | G_LOG_LEVEL_INFO)))
        return false;
    const char* wanted = std::getenv("G_MESSAGES_DEBUG");
    if (!wanted)
        return true;
    if (std::strstr(wanted, "all"))
        return false;
    return !domain || !std::strstr(wanted, domain);
}

GLogWriterOutput WriteThenEndIfFatal(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    const char* domain = LogDomain(fields, count);
    const bool fatal = (level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR)) || SaysTheDisplayIsLost(domain, fields, count);
    // G_MESSAGES_DEBUG decides, as for GLib's own writer.
    if (!fatal && WouldDrop(level, domain))
        return G_LOG_WRITER_HANDLED;
    if (gchar* text = g_log_writer_format_fields(level, fields, count, FALSE))
    {
        const std::string line = std::string(text) + "\n";
        g_free(text);
        WriteTraceLine(line.data(), line.size());
    }
    if (fatal)
        EndHelperNow();
    return G_LOG_WRITER_HANDLED;
}
}

void EndOnToolkitFatalErrors()
{
    g_log_set_writer_func(WriteThenEndIfFatal, nullptr, nullptr);
    g_log_set_debug_enabled(TRUE);
}

namespace
{
void OnDisplayOpened(GdkDisplayManager*, GdkDisplay* display, gpointer)
{
    // GTK sets its own handler as it opens the display, which exits with 1.
    if (GDK_IS_X11_DISPLAY(display))
        EndHelperWhenXDisplayIsLost();
}
}

void EndWhenDisplayIsLost()
{
    // From the moment the display is open: a display lost while the toolkit
    // is still starting (its GL check, a log-out as the session starts the
    // helper) ends it so too.
    GdkDisplayManager* const manager = gdk_display_manager_get();
    // GTK's X11 display manager sets GTK's handler as it is made, before any
    // display opens: from here on the helper's is the one Xlib calls. Where
    // GTK sets its own again as it opens a display, it is replaced at once.
    if (GDK_IS_X11_DISPLAY_MANAGER(manager))
        EndHelperWhenXDisplayIsLost();
    g_signal_connect(manager, "display-opened", G_CALLBACK(OnDisplayOpened), nullptr);
    if (GdkDisplay* open = gdk_display_manager_get_default_display(manager))
        OnDisplayOpened(manager, open, nullptr);
}

// fontconfig's initialisation is safe to run on any thread. A plain pthread,
// not std::thread, whose failure to start would be an exception.
struct CFontWarmup::Impl
{
    pthread_t loader{};
    bool running = false;

    static void* Load(void*)
    {
        FcInit();
        return nullptr;
    }
};

CFontWarmup::CFontWarmup() : m_impl(std::make_unique<Impl>())
{
    // The thread holds the ending signals from its start: their handlers run
    // on the GUI thread, as GLib's threads leave them to it too.
    CEndingSignalsHeld held;
    m_impl->running = pthread_create(&m_impl->loader, nullptr, &Impl::Load, nullptr) == 0;
}

CFontWarmup::~CFontWarmup()
{
    Finish();
}

void CFontWarmup::Finish()
{
    if (m_impl->running)
        pthread_join(m_impl->loader, nullptr);
    m_impl->running = false;
}

// A Wayland session can have no seat at all (no keyboard, no pointer: a
// headless or kiosk compositor). The toolkit releases the pointer grab before
// every modal run by asking GDK for the client pointer, and GDK's Wayland
// backend then reads the pointer of a seat that does not exist and crashes.
// This definition in the executable comes before GDK's own for every caller
// (the dynamic linker looks in the executable first): without a seat there is
// no pointer, and the toolkit's release of a grab that no one holds becomes a
// warning instead of a crash.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
extern "C" GdkDevice* gdk_device_manager_get_client_pointer(GdkDeviceManager* manager)
{
    using ClientPointer = GdkDevice* (*)(GdkDeviceManager*);
    static const auto gdkOwn =
        reinterpret_cast<ClientPointer>(dlsym(RTLD_NEXT, "gdk_device_manager_get_client_pointer"));
    if (!manager || !gdkOwn || !gdk_display_get_default_seat(gdk_device_manager_get_display(manager)))
        return nullptr;
    return gdkOwn(manager);
}
G_GNUC_END_IGNORE_DEPRECATIONS
