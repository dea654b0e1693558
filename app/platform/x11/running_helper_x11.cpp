// X11 (plain Xlib, whatever the toolkit), the running helper's window brought
// forward:
// - found among the window manager's clients (_NET_CLIENT_LIST), else among
//   the root window's children, by its title (_NET_WM_NAME) and its
//   process's owner (_NET_WM_PID, /proc);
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

bool IsTheUsersHelper(Display* display, Window window, const std::string& title)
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
    struct stat process{};
    const std::string path = "/proc/" + std::to_string(*reinterpret_cast<const long*>(pid.data()));
    return stat(path.c_str(), &process) == 0 && process.st_uid == getuid();
}

}

void BringRunningHelperForward(const wxString& title)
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
        if (!IsTheUsersHelper(display, window, wanted))
            continue;
        int format = 0;
        unsigned long count = 0;
        const bool managed = !Property(display, root, clientList, XA_WINDOW, format, count).empty();
        if (managed)
        {
            XEvent activate{};
            activate.xclient.type = ClientMessage;
            activate.xclient.window = window;
            activate.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
            activate.xclient.format = 32;
            activate.xclient.data.l[0] = 2;   // from a pager: the user asked for it
            activate.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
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
