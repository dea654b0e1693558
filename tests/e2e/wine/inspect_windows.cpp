// Lists the visible top-level windows with a given title and their child
// controls, as Windows itself sees them, one tab-separated line each (with
// --all instead of a title: every visible top-level window, without children):
//   window <class> <text> <x> <y> <width> <height> <client x> <client y> <client width> <client height> <dpi>
//   child  <class> <id> <text> <x> <y> <width> <height>
// Texts are UTF-8 with line breaks written as \n.
#include "../../standins/utf8_win.h"
#include "dpi_aware_tool.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace
{
std::string Escaped(const std::wstring& text)
{
    std::string escaped;
    for (char c : Utf8(text))
        escaped += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return escaped;
}

std::wstring Text(HWND window)
{
    wchar_t buffer[8192];
    const int length = GetWindowTextW(window, buffer, 8192);
    return std::wstring(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::wstring ClassOf(HWND window)
{
    wchar_t buffer[256];
    const int length = GetClassNameW(window, buffer, 256);
    return std::wstring(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

void Print(const char* kind, HWND window, bool withId)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    std::printf("%s\t%s\t", kind, Escaped(ClassOf(window)).c_str());
    if (withId)
        std::printf("%d\t", GetDlgCtrlID(window));
    std::printf("%s\t%ld\t%ld\t%ld\t%ld", Escaped(Text(window)).c_str(), rect.left, rect.top,
                rect.right - rect.left, rect.bottom - rect.top);
    if (!withId)
    {
        RECT client{};
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        std::printf("\t%ld\t%ld\t%ld\t%ld\t%u", origin.x, origin.y, client.right, client.bottom,
                    DpiOfWindow(window));
    }
    std::printf("\n");
}

BOOL CALLBACK OnChild(HWND child, LPARAM)
{
    Print("child", child, true);
    return TRUE;
}

BOOL CALLBACK OnTopLevel(HWND window, LPARAM title)
{
    if (IsWindowVisible(window) && Text(window) == reinterpret_cast<const wchar_t*>(title))
    {
        Print("window", window, false);
        EnumChildWindows(window, OnChild, 0);
    }
    return TRUE;
}

BOOL CALLBACK OnAnyTopLevel(HWND window, LPARAM)
{
    if (IsWindowVisible(window))
        Print("window", window, false);
    return TRUE;
}
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    DeclareDpiAware();
    if (std::wstring(argv[1]) == L"--all")
        EnumWindows(OnAnyTopLevel, 0);
    else
        EnumWindows(OnTopLevel, reinterpret_cast<LPARAM>(argv[1]));
    return 0;
}
