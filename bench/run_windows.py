#!/usr/bin/env python3
"""The Windows build's start-up under Wine against floors built with the same
cross toolkit and flags. Needs DISPLAY (an X server that is already up, with
no window manager) and a Windows build with QUILLMARK_BENCHMARKS=ON.

    run_windows.py WINDOWS_BUILD_DIR [--runs N]

One Wine prefix with one server kept for the whole run, as a Windows session
keeps its services: the first start of a program in a fresh prefix is not
what a user meets.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))
from displays import Wine  # noqa: E402
from product import TITLE, Installation  # noqa: E402

SLOW_MODULE_MS = 150


class _ThisDisplay:
    """The X server the benchmark runs on, as the Wine set-up asks for one."""

    @staticmethod
    def env():
        return dict(os.environ)


def clock(folder, runs, programs, env):
    out = subprocess.run([sys.executable, str(HERE / "startup_clock.py"), "--runs", str(runs),
                          "--folder", str(folder), "--launcher", "wine"]
                         + [f"--env={k}={v}" for k, v in env.items()]
                         + [f"{n}={t}={c}" for n, t, c in programs],
                         check=True, capture_output=True, text=True)
    return json.loads(out.stdout.strip().splitlines()[-1])


def installation(root, name, **config):
    install = Installation(Path(root) / name, BUILD, platform="win")
    install.add_module(b"Quillmark 14.2.0.1187 (x64)\r\n", **config)
    return install.folder


def main():
    global BUILD
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    BUILD = Path(args.build).resolve()
    floors = BUILD / "bench"
    helper = str(BUILD / "QuillmarkServerHelper.exe")

    wine = Wine(_ThisDisplay(), BUILD)
    try:
        env = {k: wine.env[k] for k in ("WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "LANG")}
        root = tempfile.mkdtemp(prefix="quillmark-bench-win-")
        instant = installation(root, "instant-module")
        slow = installation(root, "slow-module", sleep_ms=SLOW_MODULE_MS)
        at_once = clock(instant, args.runs, [
            ("helper", TITLE, helper),
            ("floor_a", "Floor with banner", str(floors / "floor_banner.exe")),
            ("floor_b", "Floor without banner", str(floors / "floor_plain.exe")),
            ("bare_one_run", "Floor with one run", str(floors / "floor_one_run.exe")),
            ("bare", "Floor without runs", str(floors / "floor_bare.exe")),
        ], env)
        waiting = clock(slow, args.runs, [
            ("helper", TITLE, helper),
            ("floor_c", "Floor with one run", str(floors / "floor_one_run.exe")),
        ], env)
    finally:
        wine.stop()

    h = at_once["helper"]
    rows = [
        ("start-up / (a)", h["median_ms"] / at_once["floor_a"]["median_ms"], ""),
        ("start-up / (b)", h["median_ms"] / at_once["floor_b"]["median_ms"], ""),
        ("start-up / (bare dialog + one run)", h["median_ms"] / at_once["bare_one_run"]["median_ms"], "<= 1.05"),
        (f"{SLOW_MODULE_MS} ms module / (c)", waiting["helper"]["median_ms"] / waiting["floor_c"]["median_ms"],
         "<= 1.05"),
        ("memory / (a)", h["peak_mb"] / at_once["floor_a"]["peak_mb"], "<= 1.05"),
    ]
    print(f"Windows build under {subprocess.run(['wine', '--version'], capture_output=True, text=True).stdout.strip()}")
    print(f"{'ratio':40}{'measured':>10}{'target':>10}")
    for name, value, target in rows:
        print(f"{name:40}{value:10.2f}{target:>10}")
    print()
    print(f"{'start-up (to MapNotify)':40}{'median ms':>10}{'min-max':>16}{'peak MB':>10}")
    timed = [("helper", h), ("floor (a) banner, three runs", at_once["floor_a"]),
             ("floor (b) text, three runs", at_once["floor_b"]),
             ("bare dialog, one run", at_once["bare_one_run"]), ("bare dialog, no run", at_once["bare"]),
             ("helper, slow module", waiting["helper"]), ("floor (c): bare dialog, one slow run",
                                                          waiting["floor_c"])]
    for name, s in timed:
        spread = f"{s['min_ms']:.1f}-{s['max_ms']:.1f}"
        print(f"{name:40}{s['median_ms']:10.1f}{spread:>16}{s['peak_mb']:10.1f}")
    print(f"\n{os.cpu_count()} cores, {args.runs} runs each after a warm-up, alternately")


if __name__ == "__main__":
    main()
