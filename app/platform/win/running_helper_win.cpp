// Windows, the running helper's window brought forward:
// - the dialog with the helper's title in this session (FindWindow reads no
//   message of the other program's);
// - restored without waiting for it (ShowWindowAsync) where minimised, then
//   brought to the foreground, which Windows allows the process the user
//   has just started.
// Left to Windows: its rules for the foreground.
#include "app/running_helper.h"

#include <wx/string.h>

#include <windows.h>

void BringRunningHelperForward(const wxString& title, long)
{
    HWND const window = FindWindowW(L"#32770", title.wc_str());
    if (!window)
        return;
    if (IsIconic(window))
        ShowWindowAsync(window, SW_RESTORE);
    SetForegroundWindow(window);
}
