// Sends a window what Windows sends when the window moves to a monitor of
// another DPI (WM_DPICHANGED with the new DPI and the rectangle Windows
// suggests there), which Wine, having one DPI for every monitor, never sends:
//   send_dpi_change <title> <dpi> <left> <top> <width> <height>
// The rectangle is written into the window's own process, where the message's
// pointer is read. Prints "answered" once the window has handled the message;
// exits with 2 where no window has the title or the rectangle cannot be given.
#include "dpi_aware_tool.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 7)
        return 2;
    DeclareDpiAware();
    HWND window = FindWindowW(nullptr, argv[1]);
    if (!window)
        return 2;
    const auto number = [](const wchar_t* text) { return static_cast<LONG>(std::wcstol(text, nullptr, 10)); };
    const WORD dpi = static_cast<WORD>(number(argv[2]));
    const LONG left = number(argv[3]), top = number(argv[4]);
    const RECT suggested{left, top, left + number(argv[5]), top + number(argv[6])};

    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return 2;
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    SIZE_T written = 0;
    if (!remote || !WriteProcessMemory(process, remote, &suggested, sizeof suggested, &written))
        return 2;
    DWORD_PTR answer = 0;
    const LRESULT sent = SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                                             reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 10000, &answer);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    std::printf("%s\n", sent ? "answered" : "no answer");
    return 0;
}
