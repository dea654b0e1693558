// X11 (plain Xlib, whatever the toolkit), the running helper's window brought
// forward:
// - found among the window manager's clients (_NET_CLIENT_LIST), else among
//   the root window's children, by its title (_NET_WM_NAME), its process
//   (_NET_WM_PID: the guard's lock holder where known, else one of the
//   user's, /proc) and its machine (WM_CLIENT_MACHINE);
// - moved to the user's desktop from another (_NET_WM_DESKTOP);
// - activated with _NET_ACTIVE_WINDOW as a pager (source 2), which restores
//   a minimised window; without a window manager raised and given the focus;
// - a display that goes away meanwhile ends the helper as every run ends.
// Left to the window manager: whether and how the window comes forward.
#include "app/running_helper.h"

#include "app/platform/x11/display_loss_x11.h"

#include <wx/string.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
std::vector<unsigned char> Property(Display* display, Window window, Atom property, Atom type, int& format,
                                    unsigned long& count)
{
    Atom actualType = None;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    count = 0;
    if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && actualType == type)
    {
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        bytes.assign(data, data + count * unit);
    }
    else
        count = 0;
    if (data)
        XFree(data);
    return bytes;
}

std::vector<Window> Windows(Display* display, Window root, Atom clientList)
{
    int format = 0;
    unsigned long count = 0;
    const std::vector<unsigned char> listed = Property(display, root, clientList, XA_WINDOW, format, count);
    std::vector<Window> windows;
    if (count > 0 && format == 32)
    {
        const auto* ids = reinterpret_cast<const long*>(listed.data());
        windows.assign(ids, ids + count);
        return windows;
    }
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &childCount) && children)
    {
        windows.assign(children, children + childCount);
        XFree(children);
    }
    return windows;
}

std::string LocalHostName()
{
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

// Whether `window` is the running helper's: titled so, of `process` where it
// is known (else of a process of this user), on this machine.
bool IsTheHelpersWindow(Display* display, Window window, const std::string& title, long process)
{
    int format = 0;
    unsigned long count = 0;
    const std::vector<unsigned char> name = Property(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                                                     XInternAtom(display, "UTF8_STRING", False), format, count);
    if (format != 8 || std::string(name.begin(), name.end()) != title)
        return false;
    const std::vector<unsigned char> pid =
        Property(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, format, count);
    if (format != 32 || count != 1)
        return false;
    const long windowsProcess = *reinterpret_cast<const long*>(pid.data());
    const std::vector<unsigned char> machine =
        Property(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, format, count);
    if (format != 8 || std::string(machine.begin(), machine.end()) != LocalHostName())
        return false;
    if (process > 0)
        return windowsProcess == process;
    struct stat owner{};
    const std::string path = "/proc/" + std::to_string(windowsProcess);
    return stat(path.c_str(), &owner) == 0 && owner.st_uid == getuid();
}

// The desktop (_NET_CURRENT_DESKTOP, _NET_WM_DESKTOP) of the root or of a
// window; -1 where not told, 0xFFFFFFFF for a window on every desktop.
long DesktopOf(Display* display, Window window, const char* property)
{
    int format = 0;
    unsigned long count = 0;
    const std::vector<unsigned char> desktop =
        Property(display, window, XInternAtom(display, property, False), XA_CARDINAL, format, count);
    return format == 32 && count == 1 ? *reinterpret_cast<const long*>(desktop.data()) : -1;
}

// A request about `window` to the window manager, as a pager sends it (the
// user asked for it: source indication 2).
void SendToManager(Display* display, Window root, Window window, const char* message, long first, long second)
{
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, message, False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = first;
    request.xclient.data.l[1] = second;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

}

void BringRunningHelperForward(const wxString& title, long process)
{
    Display* const display = XOpenDisplay(nullptr);
    if (!display)
        return;
    EndHelperWhenXDisplayIsLost();
    const Window root = DefaultRootWindow(display);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const std::string wanted = title.utf8_string();
    for (Window window : Windows(display, root, clientList))
    {
        if (!IsTheHelpersWindow(display, window, wanted, process))
            continue;
        int format = 0;
        unsigned long count = 0;
        const bool managed = !Property(display, root, clientList, XA_WINDOW, format, count).empty();
        if (managed)
        {
            // A window on another desktop comes to the user's, as a pager
            // would move it there; one on every desktop is there already.
            const long current = DesktopOf(display, root, "_NET_CURRENT_DESKTOP");
            const long windows = DesktopOf(display, window, "_NET_WM_DESKTOP");
            if (current >= 0 && windows >= 0 && windows != current && windows != 0xFFFFFFFFL)
                SendToManager(display, root, window, "_NET_WM_DESKTOP", current, 2);
            SendToManager(display, root, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
        }
        else
        {
            XRaiseWindow(display, window);
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
        }
        break;
    }
    XCloseDisplay(display);
}
