#pragma once

#include <memory>

// Loads the system's font configuration on a second thread while the toolkit
// starts, so the window's first text does not wait for it. Finish() waits
// for that thread; the destructor does too.
class CFontWarmup
{
public:
    CFontWarmup();
    ~CFontWarmup();

    CFontWarmup(const CFontWarmup&) = delete;
    CFontWarmup& operator=(const CFontWarmup&) = delete;

    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
