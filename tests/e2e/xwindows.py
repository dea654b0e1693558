"""Reading windows off the X server, as a person would see them."""
import subprocess
import time

from Xlib import X, Xatom, Xutil, display as xdisplay, protocol


class Screen:
    def __init__(self, name=None):
        self.display = xdisplay.Display(name)
        self.root = self.display.screen().root
        self._net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        self._utf8 = self.display.intern_atom("UTF8_STRING")
        self._extents = self.display.intern_atom("_NET_FRAME_EXTENTS")
        self._pid = self.display.intern_atom("_NET_WM_PID")

    def close(self):
        self.display.close()

    def title(self, window):
        try:
            prop = window.get_full_property(self._net_wm_name, self._utf8)
            if prop is not None:
                return prop.value.decode("utf-8", "replace")
            name = window.get_wm_name()
            return name if isinstance(name, str) else None
        except Exception:
            return None

    def _walk(self, window):
        try:
            children = window.query_tree().children
        except Exception:
            return
        for child in children:
            yield child
            yield from self._walk(child)

    def find(self, title, viewable=True):
        """Client windows with exactly this title."""
        found = []
        for window in self._walk(self.root):
            if self.title(window) != title:
                continue
            try:
                if viewable and window.get_attributes().map_state != X.IsViewable:
                    continue
            except Exception:
                continue
            found.append(window)
        return found

    def windows_of(self, pid):
        """Each window of the process as (id, title, map state, geometry,
        the manager's state of it), mapped or not: what a failure to find
        one reports."""
        found = []
        for window in self._walk(self.root):
            try:
                if self.pid(window) != pid:
                    continue
                state = {X.IsUnmapped: "unmapped", X.IsUnviewable: "unviewable",
                         X.IsViewable: "viewable"}[window.get_attributes().map_state]
                geometry = window.get_geometry()
                found.append((hex(window.id), self.title(window), state,
                              (geometry.x, geometry.y, geometry.width, geometry.height),
                              self._manager_state(window), hex(window.query_tree().parent.id)))
            except Exception:
                continue
        return found

    def _manager_state(self, window):
        states = {}
        for name in ("WM_STATE", "_NET_WM_STATE", "_NET_WM_DESKTOP"):
            prop = window.get_full_property(self.display.intern_atom(name), X.AnyPropertyType)
            if prop is not None:
                values = list(prop.value)
                if name == "_NET_WM_STATE":
                    values = [self.display.get_atom_name(atom) for atom in values]
                states[name] = values
        return states

    def wait_for(self, title, timeout=20.0, count=1):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            windows = self.find(title)
            if len(windows) >= count:
                return windows
            time.sleep(0.05)
        return self.find(title)

    def frame_of(self, window):
        """The root's child that holds the window: the window manager's frame, or the window."""
        current = window
        while True:
            parent = current.query_tree().parent
            if parent is None or parent.id == self.root.id:
                return current
            current = parent

    def outer_rect(self, window):
        frame = self.frame_of(window)
        geometry = frame.get_geometry()
        origin = frame.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    def client_rect(self, window):
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    def managed(self):
        """Whether a window manager runs on this screen."""
        prop = self.root.get_full_property(self.display.intern_atom("_NET_SUPPORTING_WM_CHECK"),
                                           X.AnyPropertyType)
        return prop is not None

    def settle(self, window, timeout=10.0):
        """Waits until a new window has been framed, where a window manager runs,
        and its client rectangle has stopped changing; that rectangle."""
        deadline = time.monotonic() + timeout
        managed = self.managed()
        last = None
        while True:
            try:
                framed = not managed or (self.frame_extents(window) is not None
                                         and self.frame_of(window).id != window.id)
                rect = self.client_rect(window)
            except Exception:
                return None  # gone already
            if framed and rect == last or time.monotonic() > deadline:
                return rect
            last = rect if framed else None
            time.sleep(0.15)

    def visible_frame(self, window):
        """The window as a person sees it: its client area and the frame the
        window manager reports (_NET_FRAME_EXTENTS), without the invisible
        borders some managers put around their frames for resizing."""
        x, y, width, height = self.client_rect(window)
        left, right, top, bottom = self.frame_extents(window) or (0, 0, 0, 0)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def frame_extents(self, window):
        prop = window.get_full_property(self._extents, X.AnyPropertyType)
        return tuple(prop.value) if prop is not None else None

    def size_hints(self, window):
        """(min width, min height, max width, max height) the window asks for, or None."""
        hints = window.get_wm_normal_hints()
        if hints is None or not (hints.flags & Xutil.PMinSize and hints.flags & Xutil.PMaxSize):
            return None
        return (hints.min_width, hints.min_height, hints.max_width, hints.max_height)

    def stacking(self):
        """Window ids as the window manager stacks them, bottom first."""
        prop = self.root.get_full_property(self.display.intern_atom("_NET_CLIENT_LIST_STACKING"),
                                           X.AnyPropertyType)
        return list(prop.value) if prop is not None else []

    def active(self):
        """The window the window manager has made active, or None."""
        prop = self.root.get_full_property(self.display.intern_atom("_NET_ACTIVE_WINDOW"),
                                           X.AnyPropertyType)
        return prop.value[0] if prop is not None and prop.value[0] else None

    def pid(self, window):
        prop = window.get_full_property(self._pid, X.AnyPropertyType)
        return prop.value[0] if prop is not None else None

    def pixels(self, x, y, width, height):
        """RGB triples of a root-window area, row by row."""
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        stride = len(data) // height
        rows = []
        for row in range(height):
            line = data[row * stride:row * stride + width * 4]
            rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, width * 4, 4)])
        return rows


    def button_face_and_label(self, x, y, width, height, border=0):
        """A button's face colour, beside its label, and the brightest pixel
        (summed RGB) of its middle, where the label is; `border` rows at the
        top and bottom are left out."""
        rows = self.pixels(x, y, width, height)
        face = rows[height // 2][5]
        middle = rows[border:height - border] if border else rows
        return face, max(max(sum(p) for p in row[width // 4:3 * width // 4]) for row in middle)

    @staticmethod
    def hover(env, x, y):
        """The pointer really over a point: several motion events around it."""
        for dx in (0, 3, 6, 9):
            subprocess.run(["xdotool", "mousemove", str(x + dx), str(y)], env=env, check=True, timeout=30)
            time.sleep(0.1)
        time.sleep(0.5)

    def request_close(self, window):
        """What the close box does: a WM_DELETE_WINDOW message to the window."""
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.display.flush()


def show_dock(screen, width, height, edge, thickness):
    """A panel that reserves `thickness` pixels of the screen's `edge` ("top"
    or "bottom"), as a session's panel does, also one that starts after an
    autostarted helper."""
    display = screen.display
    top = edge == "top"
    dock = screen.root.create_window(0, 0 if top else height - thickness, width, thickness, 0, X.CopyFromParent)
    atom = display.intern_atom
    strut = [0, 0, thickness, 0] if top else [0, 0, 0, thickness]
    span = [0, 0, 0, 0, 0, width - 1, 0, 0] if top else [0, 0, 0, 0, 0, 0, 0, width - 1]
    # Placed where it asks to be: without the hint openbox places a dock as
    # any new window, in the middle of the screen.
    dock.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition | Xutil.USSize | Xutil.PSize,
                             x=0, y=0 if top else height - thickness, width=width, height=thickness)
    dock.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32, [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    dock.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, strut)
    dock.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, strut + span)
    dock.map()
    display.sync()
    return dock
