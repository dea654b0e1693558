// GTK:
// - the X11 backend first, where GDK_BACKEND does not choose;
// - fontconfig's initialisation on a second thread while GTK starts (the
//   first text of a process parses the whole font configuration);
// - no crash on a Wayland compositor without a seat (see below);
// - a lost X connection ends the helper as TERM does (GTK's own handler
//   exits with 1 and leaves the module and the lock files);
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

GLogWriterOutput WriteThenEndIfFatal(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    const bool fatal = level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR);
    // G_MESSAGES_DEBUG decides, as for GLib's own writer.
    if (!fatal && g_log_writer_default_would_drop(level, LogDomain(fields, count)))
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
}

void EndWhenDisplayIsLost()
{
    // GTK set its own handler when it opened the display.
    EndHelperWhenXDisplayIsLost();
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
