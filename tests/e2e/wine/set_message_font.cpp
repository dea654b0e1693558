// Sets the desktop's message font (NONCLIENTMETRICS), which the toolkit takes
// as its default GUI font on Windows:
//   set_message_font.exe FACE POINTS
// and prints the face and points it replaced, so a test can put them back.
// Programs started afterwards take the new font; no running window is told.
#include "dpi_aware_tool.h"

#include <windows.h>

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
        return 1;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    std::wprintf(L"%ls\t%d\n", metrics.lfMessageFont.lfFaceName,
                 MulDiv(metrics.lfMessageFont.lfHeight < 0 ? -metrics.lfMessageFont.lfHeight
                                                            : metrics.lfMessageFont.lfHeight,
                        72, dpi));
    wcsncpy(metrics.lfMessageFont.lfFaceName, argv[1], LF_FACESIZE - 1);
    metrics.lfMessageFont.lfHeight = -MulDiv(_wtoi(argv[2]), dpi, 72);
    return SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(metrics), &metrics,
                                 SPIF_UPDATEINIFILE)
               ? 0
               : 1;
}
