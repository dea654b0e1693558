// Prints the clipboard's text (CF_UNICODETEXT) as UTF-8, its line ends as
// they are, as another Windows program would read it:
//   read_clipboard
// Exits with 1 where the clipboard holds no text.
#include "../../standins/utf8_win.h"
#include "dpi_aware_tool.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

int wmain()
{
    DeclareDpiAware();
    if (!OpenClipboard(nullptr))
        return 1;
    std::string text;
    bool found = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)))
        {
            text = Utf8(chars);
            found = true;
            GlobalUnlock(data);
        }
    CloseClipboard();
    // The bytes as they are: no second CR before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return found ? 0 : 1;
}
