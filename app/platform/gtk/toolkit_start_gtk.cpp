// GTK:
// - the X11 backend first, where GDK_BACKEND does not choose;
// - fontconfig's initialisation on a second thread while GTK starts (the
//   first text of a process parses the whole font configuration);
// - no crash on a Wayland compositor without a seat (see below);
// - GLib's fatal errors end the helper with -1 after their message.
// Left to GTK: everything else about the display.
#include "app/toolkit_start.h"

#include "app/process_lifetime.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <gdk/gdk.h>
#include <pthread.h>

#include <cstdlib>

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
GLogWriterOutput WriteThenEndIfFatal(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    const GLogWriterOutput written = g_log_writer_default(level, fields, count, data);
    if (level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR))
        EndHelperNow();
    return written;
}
}

void EndOnToolkitFatalErrors()
{
    g_log_set_writer_func(WriteThenEndIfFatal, nullptr, nullptr);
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
