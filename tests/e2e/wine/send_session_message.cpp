// Sends a window what Windows sends at the end of a session, and prints the
// answer:
//   send_session_message <title> query       WM_QUERYENDSESSION
//   send_session_message <title> end <0|1>   WM_ENDSESSION, not ending or ending
//   send_session_message <title> close       WM_CLOSE, posted as another program would
//   send_session_message <title> minimise    minimised, as the taskbar does
//   send_session_message <title> restore     restored from being minimised
// Exits with 2 where no window has the title.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    HWND window = FindWindowW(nullptr, argv[1]);
    if (!window)
        return 2;
    DWORD_PTR answer = 0;
    LRESULT sent = 0;
    if (std::wcscmp(argv[2], L"query") == 0)
        sent = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer);
    else if (std::wcscmp(argv[2], L"end") == 0 && argc > 3)
        sent = SendMessageTimeoutW(window, WM_ENDSESSION, std::wcscmp(argv[3], L"1") == 0 ? TRUE : FALSE,
                                   ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer);
    else if (std::wcscmp(argv[2], L"close") == 0)
        sent = PostMessageW(window, WM_CLOSE, 0, 0);
    else if (std::wcscmp(argv[2], L"minimise") == 0)
        sent = SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0, SMTO_NORMAL, 10000, &answer);
    else if (std::wcscmp(argv[2], L"restore") == 0)
        sent = SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_NORMAL, 10000, &answer);
    else
        return 2;
    std::printf("%s %lu\n", sent ? "answered" : "no answer", static_cast<unsigned long>(answer));
    return 0;
}
