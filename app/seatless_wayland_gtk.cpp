// A Wayland session can have no seat at all (no keyboard, no pointer: a
// headless or kiosk compositor). The toolkit releases the pointer grab before
// every modal run by asking GDK for the client pointer, and GDK's Wayland
// backend then reads the pointer of a seat that does not exist and crashes.
// This definition in the executable comes before GDK's own for every caller
// (the dynamic linker looks in the executable first): without a seat there is
// no pointer, and the toolkit's release of a grab that no one holds becomes a
// warning instead of a crash.
#include <dlfcn.h>

#include <gdk/gdk.h>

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
