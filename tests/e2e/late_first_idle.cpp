// Preloaded into the helper (LD_PRELOAD) by a test: the toolkit's first idle
// source is made a timeout of QUILLMARK_FIRST_IDLE_DELAY_MS (2000 unless set),
// so that the window's first idle comes that much later. Every event that
// arrives in between is handled before it, as on a machine too loaded to go
// idle soon after the map; a test can then act on the window before its
// first idle without racing it.
#include <glib.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace
{
bool IsToolkitCode(GSourceFunc function)
{
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(function), &info) != 0 && info.dli_fname &&
           std::strstr(info.dli_fname, "libwx_gtk") != nullptr;
}

guint FirstIdleDelayMs()
{
    const char* text = std::getenv("QUILLMARK_FIRST_IDLE_DELAY_MS");
    return text && *text ? static_cast<guint>(std::strtoul(text, nullptr, 10)) : 2000;
}
}

extern "C" guint g_idle_add_full(gint priority, GSourceFunc function, gpointer data, GDestroyNotify notify)
{
    using IdleAdd = guint (*)(gint, GSourceFunc, gpointer, GDestroyNotify);
    static const auto next = reinterpret_cast<IdleAdd>(dlsym(RTLD_NEXT, "g_idle_add_full"));
    static bool delayed = false;
    if (!delayed && priority == G_PRIORITY_LOW && IsToolkitCode(function))
    {
        delayed = true;
        return g_timeout_add_full(priority, FirstIdleDelayMs(), function, data, notify);
    }
    return next(priority, function, data, notify);
}
