#pragma once
// The Wine tests' tools read and write coordinates, fonts and DPIs of the
// helper's windows, which is aware of each monitor's DPI. A tool unaware of
// DPI would be given every value scaled to 96 DPI (as Windows does, and Wine
// from release 9), so each tool declares itself aware as it starts, in the
// newest form the system has.
#include <windows.h>

inline void DeclareDpiAware()
{
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto setContext =
        user32 ? reinterpret_cast<SetContext>(
                     reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
               : nullptr;
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, and the first per-monitor form.
    if (setContext && (setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4))) ||
                       setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3)))))
        return;
    SetProcessDPIAware();
}

// The DPI the system gives `window`, 0 where it cannot tell (before Windows 10 1607).
inline UINT DpiOfWindow(HWND window)
{
    using GetDpi = UINT(WINAPI*)(HWND);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto getDpi =
        user32 ? reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
               : nullptr;
    return getDpi ? getDpi(window) : 0;
}
