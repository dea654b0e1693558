#include "app/font_warmup.h"

#include <fontconfig/fontconfig.h>

#include <thread>

// On GTK the first text of a process parses the whole font configuration,
// about 7 ms here; fontconfig's initialisation is safe to run on any thread.
struct CFontWarmup::Impl
{
    std::thread loader{[] { FcInit(); }};
};

CFontWarmup::CFontWarmup() : m_impl(std::make_unique<Impl>()) {}

CFontWarmup::~CFontWarmup()
{
    Finish();
}

void CFontWarmup::Finish()
{
    if (m_impl->loader.joinable())
        m_impl->loader.join();
}
