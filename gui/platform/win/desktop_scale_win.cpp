// Windows, the text scale and the window's place:
// - the text scale from the display's DPI (the process is aware of each
//   monitor's DPI, as the manifest declares), and a new one when the window
//   moves to a monitor of another DPI, in the older per-monitor form too;
//   fonts made for the DPI Windows told the window; the work area of the
//   window's monitor, followed when it or the display mode changes; the
//   frame a window's styles have at a DPI; Windows' own scaling of dialogs
//   and their controls turned off where it has it; the message font read
//   anew each time, and a new one (Text size) followed as a new DPI is.
// Left to Windows: everything else about the window's DPI.
#include "gui/desktop.h"

#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>

double DesktopResolutionScale()
{
    const int resolution = wxGetDisplayPPI().y;
    return resolution > 96 ? resolution / 96.0 : 1.0;
}

double DesktopTextSizeScale()
{
    constexpr double kDefaultPoints = 9.0;   // Segoe UI 9 at Text size 100 %
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return 1.0;
    // The message font's height is in the system DPI's pixels.
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    const LONG height = metrics.lfMessageFont.lfHeight;
    const double points = (height < 0 ? -height : height) * 72.0 / std::max(1, dpi);
    return points > kDefaultPoints ? points / kDefaultPoints : 1.0;
}

wxRect WorkAreaAt(const wxPoint& point)
{
    const int index = wxDisplay::GetFromPoint(point);
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

wxSize FrameSizeAt(const wxTopLevelWindow& window, double resolutionScale)
{
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    const auto handle = static_cast<HWND>(window.GetHandle());
    RECT frame{0, 0, 0, 0};
    const UINT dpi = static_cast<UINT>(std::lround(96 * std::max(1.0, resolutionScale)));
    if (handle && adjustForDpi &&
        adjustForDpi(&frame, static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(handle, GWL_EXSTYLE)), dpi))
        return {frame.right - frame.left, frame.bottom - frame.top};
    return window.GetSize() - window.GetClientSize();
}

namespace
{
// A window that follows a new DPI: what it calls then, and the DPI Windows
// last told it where the toolkit left the message alone (0 where it did not).
struct Follower
{
    std::function<void(double)> changed;
    int toldDpi = 0;
};

std::map<const wxWindowMSW*, Follower>& Followers()
{
    static std::map<const wxWindowMSW*, Follower> followers;
    return followers;
}

void FollowNewDpi(wxWindowMSW& window, const Follower& follower, int dpi)
{
    const std::function<void(double)> changed = follower.changed;
    const double scale = dpi / 96.0;
    window.CallAfter([changed, scale] { changed(scale); });
}

// Reached only where the toolkit has left the message alone: it follows a
// new DPI itself for processes aware of each monitor's DPI in the per-monitor
// V2 form only, while Windows sends the message in the older form too.
bool OnDpiChangedLeftAlone(wxWindowMSW* window, WXUINT, WXWPARAM wParam, WXLPARAM lParam)
{
    const auto follower = Followers().find(window);
    if (!window || follower == Followers().end() || !lParam)
        return false;
    follower->second.toldDpi = HIWORD(wParam);
    const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
    window->SetSize(suggested.left, suggested.top, suggested.right - suggested.left,
                    suggested.bottom - suggested.top);
    FollowNewDpi(*window, follower->second, follower->second.toldDpi);
    return true;
}
}

wxFont DesktopGuiFont()
{
    // The toolkit's default GUI font is the message font as it was when it
    // was first asked for, and stays so; Text size changes it while the
    // window is open.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    return wxFont(wxNativeFontInfo(metrics.lfMessageFont, nullptr));
}

double FontRequestScaleFor(const wxWindow& window, double resolutionScale)
{
    const auto follower = Followers().find(&window);
    const int told = follower != Followers().end() ? follower->second.toldDpi : 0;
    const int dpi = told ? told : static_cast<int>(std::lround(resolutionScale * 96));
    return static_cast<double>(std::max(96, dpi)) / std::max(96, window.GetDPI().y);
}

namespace
{
// The window is of the dialog class, and in the per-monitor V2 form Windows
// itself would resize a dialog on a new DPI and lay out and re-font its
// controls, unless the program turns that off (Windows 10 from 1703). The
// toolkit does not (wxMSW 3.2 handles WM_DPICHANGED itself and calls neither
// function), and the helper lays the window out itself: Windows' scaling is
// turned off for the window and each of its controls. Looked up at run time,
// so that older Windows, and Wine, which has neither, still start.
void LeaveDpiScalingToTheWindow(wxTopLevelWindow& window)
{
    using SetDialogBehavior = BOOL(WINAPI*)(HWND, int, int);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto setDialog = reinterpret_cast<SetDialogBehavior>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetDialogDpiChangeBehavior")));
    const auto setControl = reinterpret_cast<SetDialogBehavior>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetDialogControlDpiChangeBehavior")));
    constexpr int kDialogDisableAll = 0x0001;                       // DDC_DISABLE_ALL
    constexpr int kControlDisableFontAndRelayout = 0x0001 | 0x0002; // DCDC_DISABLE_FONTUPDATE | _RELAYOUT
    if (setDialog)
        setDialog(static_cast<HWND>(window.GetHandle()), kDialogDisableAll, kDialogDisableAll);
    if (setControl)
        for (const wxWindow* control : window.GetChildren())
            setControl(static_cast<HWND>(control->GetHandle()), kControlDisableFontAndRelayout,
                       kControlDisableFontAndRelayout);
}
}

namespace
{
// Below, with the work area's messages, which come the same way.
void ReadSettingsMessages(wxTopLevelWindow& window);
}

void FollowDesktopTextChanges(wxTopLevelWindow& window, std::function<void(double)> changed)
{
    LeaveDpiScalingToTheWindow(window);
    static const bool registered = wxWindow::MSWRegisterMessageHandler(WM_DPICHANGED, OnDpiChangedLeftAlone);
    (void)registered;
    Followers()[&window] = Follower{std::move(changed)};
    ReadSettingsMessages(window);
    window.Bind(wxEVT_DESTROY, [&window](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == &window)
            Followers().erase(&window);
    });
    window.Bind(wxEVT_DPI_CHANGED, [&window](wxDPIChangedEvent& event) {
        event.Skip();
        // Laid out once the toolkit has moved the window to the rectangle
        // Windows suggests for the new monitor; the toolkit reads the new DPI
        // itself.
        Follower& follower = Followers()[&window];
        follower.toldDpi = 0;
        FollowNewDpi(window, follower, event.GetNewDPI().y);
    });
}


namespace
{
std::map<const wxWindowMSW*, std::function<void()>>& WorkAreaFollowers()
{
    static std::map<const wxWindowMSW*, std::function<void()>> followers;
    return followers;
}

// A new message font (Windows' Text size) comes as a change of the
// non-client metrics, or from some programs as a change of their registry
// section, "WindowMetrics", alone.
bool IsNewMessageFont(WXWPARAM wParam, WXLPARAM lParam)
{
    if (wParam == SPI_SETNONCLIENTMETRICS)
        return true;
    const auto* section = reinterpret_cast<const wchar_t*>(lParam);
    return wParam == 0 && section && std::wcscmp(section, L"WindowMetrics") == 0;
}

// The toolkit handles WM_SETTINGCHANGE and WM_DISPLAYCHANGE itself and passes
// neither to the handlers it lets a program register: they are read from a
// subclass of the window, and left to the toolkit and Windows after.
LRESULT CALLBACK OnSettingsMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR data)
{
    auto* const window = reinterpret_cast<wxWindowMSW*>(data);
    if (message == WM_SETTINGCHANGE && IsNewMessageFont(wParam, lParam))
        if (const auto follower = Followers().find(window); follower != Followers().end())
        {
            // Laid out anew at the DPI the window has.
            const int told = follower->second.toldDpi;
            FollowNewDpi(*window, follower->second, told ? told : window->GetDPI().y);
        }
    if (message == WM_DISPLAYCHANGE || (message == WM_SETTINGCHANGE && wParam == SPI_SETWORKAREA))
        if (const auto follower = WorkAreaFollowers().find(window); follower != WorkAreaFollowers().end())
        {
            const std::function<void()> changed = follower->second;
            window->CallAfter([changed] { changed(); });
        }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(handle, OnSettingsMessage, id);
    return DefSubclassProc(handle, message, wParam, lParam);
}

// Once per window; a second call only sets the same again.
void ReadSettingsMessages(wxTopLevelWindow& window)
{
    constexpr UINT_PTR kSubclassId = 1;
    SetWindowSubclass(static_cast<HWND>(window.GetHandle()), OnSettingsMessage, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(static_cast<wxWindowMSW*>(&window)));
}
}

void FollowWorkAreaChanges(wxTopLevelWindow& window, std::function<void()> changed)
{
    WorkAreaFollowers()[&window] = std::move(changed);
    ReadSettingsMessages(window);
    window.Bind(wxEVT_DESTROY, [&window](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == &window)
            WorkAreaFollowers().erase(&window);
    });
}
