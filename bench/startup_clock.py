#!/usr/bin/env python3
"""Start-up clock: the time from starting a program to its window being mapped
on the X server, and the program's peak resident memory.

    startup_clock.py --runs N --folder DIR [--env KEY=VALUE ...] [--launcher PROGRAM] NAME=TITLE=COMMAND ...

Programs are run alternately in DIR (an installation folder), after one
warm-up round; with --launcher through that program (wine for a Windows
build: the program runs in the launcher's process, whose peak is the
program's). Prints one line per program with the median, the spread and
the peak memory, as JSON on the last line.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display as xdisplay, protocol


class Clock:
    def __init__(self):
        self.display = xdisplay.Display()
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        self.utf8 = self.display.intern_atom("UTF8_STRING")
        self.protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.delete = self.display.intern_atom("WM_DELETE_WINDOW")

    def title(self, window):
        try:
            prop = window.get_full_property(self.net_wm_name, self.utf8)
            return prop.value.decode() if prop is not None else None
        except Exception:
            return None

    def run(self, command, title, folder, env=None, timeout=60.0):
        while self.display.pending_events():
            self.display.next_event()
        start = time.perf_counter()
        process = subprocess.Popen(command, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        mapped = None
        deadline = time.monotonic() + timeout
        while mapped is None and time.monotonic() < deadline:
            event = self.display.next_event()
            if event.type == X.MapNotify and self.title(event.window) == title:
                mapped = time.perf_counter() - start
                window = event.window
        if mapped is None:
            process.kill()
            raise RuntimeError(f"{command[0]} showed no window {title!r}")
        event = protocol.event.ClientMessage(window=window, client_type=self.protocols,
                                             data=(32, [self.delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.display.flush()
        _, _, usage = os.wait4(process.pid, 0)
        return mapped, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--env", action="append", default=[], help="KEY=VALUE for every program")
    parser.add_argument("--launcher", help="a program each command is started through")
    parser.add_argument("programs", nargs="+", help="NAME=TITLE=COMMAND")
    args = parser.parse_args()
    programs = [p.split("=", 2) for p in args.programs]
    env = dict(os.environ, **dict(e.split("=", 1) for e in args.env))

    launcher = [args.launcher] if args.launcher else []
    clock = Clock()
    for name, title, command in programs:
        clock.run(launcher + [command], title, args.folder, env)
    results = {name: {"ms": [], "mb": []} for name, _, _ in programs}
    for _ in range(args.runs):
        for name, title, command in programs:
            seconds, megabytes = clock.run(launcher + [command], title, args.folder, env)
            results[name]["ms"].append(seconds * 1000)
            results[name]["mb"].append(megabytes)
    summary = {}
    for name, data in results.items():
        summary[name] = {
            "median_ms": statistics.median(data["ms"]),
            "min_ms": min(data["ms"]),
            "max_ms": max(data["ms"]),
            "peak_mb": statistics.median(data["mb"]),
        }
        s = summary[name]
        print(f"{name:24} {s['median_ms']:7.1f} ms  ({s['min_ms']:.1f}-{s['max_ms']:.1f})"
              f"  {s['peak_mb']:6.1f} MB", file=sys.stderr)
    print(json.dumps(summary))


if __name__ == "__main__":
    main()
