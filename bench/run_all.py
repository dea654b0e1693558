#!/usr/bin/env python3
"""Runs every benchmark and prints one short table. Needs DISPLAY (an X
server that is already up) and a build with QUILLMARK_BENCHMARKS=ON.

    run_all.py BUILD_DIR INSTALL_FOLDER [--runs N]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))
from product import TITLE, Installation  # noqa: E402


# The desktop fonts the start-up is compared at: the toolkit's default, GNOME's
# and a small one. More fonts installed make every font lookup slower, so the
# set-up installs a desktop's font set (fonts-noto-core, fonts-cantarell).
DESKTOP_FONTS = ["Sans 10", "Cantarell 11", "Sans 7"]
# The slow module's time to answer.
SLOW_MODULE_MS = 150


def clock(folder, runs, programs, env=None):
    out = subprocess.run([sys.executable, str(HERE / "startup_clock.py"), "--runs", str(runs),
                          "--folder", str(folder)] + [f"--env={k}={v}" for k, v in (env or {}).items()]
                         + [f"{n}={t}={c}" for n, t, c in programs],
                         check=True, capture_output=True, text=True)
    return json.loads(out.stdout.strip().splitlines()[-1])


def font_settings(build, font):
    """XDG_CONFIG_HOME for GTK to take `font` as the desktop's font."""
    config = build / "fonts" / font.replace(" ", "-")
    (config / "gtk-3.0").mkdir(parents=True, exist_ok=True)
    (config / "gtk-3.0" / "settings.ini").write_text(f"[Settings]\ngtk-font-name = {font}\n")
    return {"XDG_CONFIG_HOME": str(config)}


def google_benchmark(binary, *args):
    out = subprocess.run([str(binary), "--benchmark_format=json", *args], check=True,
                         capture_output=True, text=True)
    return {b["name"]: b for b in json.loads(out.stdout)["benchmarks"]}


def scaling_folder(build, name, output, config):
    folder = build / f"scaling-{name}"
    shutil.rmtree(folder, ignore_errors=True)
    install = Installation(folder, build)
    install.add_module(output)
    Path(str(install.module) + ".cfg").write_text(config)
    return folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("folder")
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    build, folder = Path(args.build), Path(args.folder)
    helper = str(folder / "QuillmarkServerHelper")

    by_font = {}
    for font in DESKTOP_FONTS:
        by_font[font] = clock(folder, args.runs, [
            ("helper", TITLE, helper),
            ("floor_a", "Floor with banner", str(build / "bench" / "floor_banner")),
            ("floor_b", "Floor without banner", str(build / "bench" / "floor_plain")),
        ], font_settings(build, font))

    # A module as slow as a real one: a managed runtime's start takes 100 to
    # 500 ms before it answers. Floor (c) waits for one such run.
    slow = scaling_folder(build, "slow-module", b"Quillmark 14.2.0.1187 (x64)\n", f"sleep_ms={SLOW_MODULE_MS}\n")
    slow_by_font = {}
    for font in DESKTOP_FONTS:
        slow_by_font[font] = clock(slow, args.runs, [
            ("helper", TITLE, helper),
            ("floor_c", "Floor with one run", str(build / "bench" / "floor_one_run")),
        ], font_settings(build, font))

    # fontconfig's sorts, counted in one start of each program.
    sorts = {}
    for font in DESKTOP_FONTS:
        for name, title, program in [("helper", TITLE, helper),
                                     ("floor_b", "Floor without banner", str(build / "bench" / "floor_plain"))]:
            count_file = build / "sorts.txt"
            env = dict(font_settings(build, font), LD_PRELOAD=str(build / "bench" / "libfc_sort_counter.so"),
                       QUILLMARK_SORT_COUNT_FILE=str(count_file))
            clock(folder, 1, [(name, title, program)], env)
            sorts[(font, name)] = int(count_file.read_text())

    line = b"Quillmark 14.2.0.1187 (x64)\n"
    filler = b"y" * 1023 + b"\n"
    scaling = {}
    # A first line that never ends costs the whole 10 s budget a start.
    for name, output, config, runs in [
        ("1 KB", line + filler, "repeat=1\n", 5),
        ("1 MB", line + filler, "repeat=1024\n", 5),
        ("1 GB", line + filler, "repeat=1048576\n", 5),
        ("endless line", b"x", "forever=1\n", 2),
    ]:
        case = scaling_folder(build, name.replace(" ", "-"), output, config)
        scaling[name] = clock(case, runs, [("helper", TITLE, helper)])["helper"]

    probe = google_benchmark(build / "bench" / "probe_bench")
    banner = google_benchmark(build / "bench" / "banner_bench")
    plain_ms = probe["BM_PlainSpawn/min_time:2.000"]["real_time"]
    probe_ms = probe["BM_HelperProbe/min_time:2.000"]["real_time"]
    ours_ms = banner["BM_BannerHelperDecoder"]["real_time"]
    toolkit_ms = banner["BM_BannerToolkitDecoder"]["real_time"]

    rows = []
    for font, s in by_font.items():
        fh, fa, fb = s["helper"], s["floor_a"], s["floor_b"]
        rows += [
            (f"{font}: start-up / (a)", f"{fh['median_ms'] / fa['median_ms']:.2f}", "<= 0.80"),
            (f"{font}: start-up / (b)", f"{fh['median_ms'] / fb['median_ms']:.2f}", "<= 1.15"),
            (f"{font}: memory / (a)", f"{fh['peak_mb'] / fa['peak_mb']:.3f}", "<= 1.05"),
        ]
    for font, s in slow_by_font.items():
        rows.append((f"{font}: {SLOW_MODULE_MS} ms module / (c)",
                     f"{s['helper']['median_ms'] / s['floor_c']['median_ms']:.2f}", "<= 1.10"))
    rows += [
        ("probe run / plain spawn", f"{probe_ms / plain_ms:.2f}", "<= 1.2"),
        ("banner decode / toolkit", f"{ours_ms / toolkit_ms:.3f}", ""),
    ]
    print(f"{'ratio':32}{'measured':>10}{'target':>10}")
    for name, value, target in rows:
        print(f"{name:32}{value:>10}{target:>10}")
    print()
    print(f"{'start-up (to MapNotify)':32}{'median ms':>10}{'min-max':>16}{'peak MB':>10}")
    timed = []
    for font, s in by_font.items():
        timed += [(f"{font}: helper", s["helper"]), (f"{font}: floor (a) banner", s["floor_a"]),
                  (f"{font}: floor (b) text", s["floor_b"])]
    for font, s in slow_by_font.items():
        timed += [(f"{font}: helper, slow module", s["helper"]), (f"{font}: floor (c) one run", s["floor_c"])]
    for name, s in timed + [(f"helper, module prints {k}", v) for k, v in scaling.items()]:
        spread = f"{s['min_ms']:.1f}-{s['max_ms']:.1f}"
        print(f"{name:32}{s['median_ms']:10.1f}{spread:>16}{s['peak_mb']:10.1f}")
    print()
    print(f"{'in process':28}{'ms':>10}{'peak MB':>10}")
    print(f"{'plain spawn + pipe + wait':28}{plain_ms:10.2f}")
    print(f"{'helper probe':28}{probe_ms:10.2f}")
    for arg, label, iterations in [("1024", "1 KB", 5), ("1048576", "1 MB", 5),
                                   ("1073741824", "1 GB", 5), ("-1", "endless line", 2)]:
        entry = probe[f"BM_HelperProbeScaling/{arg}/iterations:{iterations}"]
        print(f"{'helper probe, ' + label:28}{entry['real_time']:10.2f}{entry['peak_rss_MB']:10.1f}")
    print(f"{'banner, helper decoder':28}{ours_ms:10.2f}")
    print(f"{'banner, toolkit decoder':28}{toolkit_ms:10.2f}")
    print()
    print(f"{'fontconfig sorts in one start':32}{'helper':>10}{'floor (b)':>10}")
    for font in DESKTOP_FONTS:
        print(f"{font:32}{sorts[(font, 'helper')]:10d}{sorts[(font, 'floor_b')]:10d}")
    print(f"\n{os.cpu_count()} cores, {args.runs} runs each after a warm-up")


if __name__ == "__main__":
    main()
