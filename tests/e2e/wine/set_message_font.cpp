// Sets the desktop's message font (NONCLIENTMETRICS), which the toolkit takes
// as its default GUI font on Windows:
//   set_message_font.exe FACE POINTS   (POINTS may be fractional)
// and prints the face and points it replaced, so a test can put them back.
// Programs started afterwards take the new font; no running window is told.
#include "dpi_aware_tool.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    DeclareDpiAware();
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    {
        std::fwprintf(stderr, L"SPI_GETNONCLIENTMETRICS failed: error %lu\n", GetLastError());
        return 1;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const LONG height = metrics.lfMessageFont.lfHeight;
    std::wprintf(L"%ls\t%g\n", metrics.lfMessageFont.lfFaceName, (height < 0 ? -height : height) * 72.0 / dpi);
    wcsncpy(metrics.lfMessageFont.lfFaceName, argv[1], LF_FACESIZE - 1);
    // Points may be fractional (Text size 150 % of 9 pt is 13.5).
    metrics.lfMessageFont.lfHeight = -static_cast<LONG>(std::lround(_wtof(argv[2]) * dpi / 72));
    if (!SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(metrics), &metrics, SPIF_UPDATEINIFILE))
    {
        std::fwprintf(stderr, L"SPI_SETNONCLIENTMETRICS failed: error %lu\n", GetLastError());
        return 1;
    }
    return 0;
}
