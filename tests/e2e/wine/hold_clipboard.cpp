// Holds the clipboard open, as a clipboard manager or a hung program may,
// for the given milliseconds, once it has printed "held":
//   hold_clipboard <milliseconds>
// Exits with 1 where the clipboard could not be opened.
#include "dpi_aware_tool.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    DeclareDpiAware();
    const unsigned long milliseconds = argc > 1 ? std::wcstoul(argv[1], nullptr, 10) : 1000;
    if (!OpenClipboard(nullptr))
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(milliseconds);
    CloseClipboard();
    return 0;
}
