#!/usr/bin/env python3
"""Draws the main window's banner and writes it as banner.xpm.

The picture is drawn procedurally (an ink-blue ground, a glowing quill and the
product's name in block letters) on a ramp of exactly 155 colours, and stored
with 2 characters per pixel, the form the window embeds. Drawn for 96 DPI at
644 x 318, and also at 1.5 and 2 times that size for desktops that draw
larger, from the same drawing rather than resampled, so its block letters and
thin lines stay sharp:

    make_banner.py banner.xpm
    make_banner.py banner_150.xpm 1.5
    make_banner.py banner_200.xpm 2
"""
import math
import sys

WIDTH, HEIGHT, COLOURS = 644, 318, 155

# Ramp stops: deep ink, slate, teal accent, pale paper.
STOPS = [(0.0, (18, 22, 32)), (0.35, (38, 52, 70)), (0.7, (42, 150, 152)), (1.0, (238, 243, 245))]

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    " ": ["00000"] * 7,
}


def ramp(value):
    value = min(max(value, 0.0), 1.0)
    for (p0, c0), (p1, c1) in zip(STOPS, STOPS[1:]):
        if value <= p1:
            t = (value - p0) / (p1 - p0)
            return tuple(round(a + (b - a) * t) for a, b in zip(c0, c1))
    return STOPS[-1][1]


def text_mask(text, left, top, scale):
    cells = set()
    x = left
    for char in text:
        glyph = FONT[char]
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == "1":
                    cells.add((x // scale + col, top // scale + row))
        x += 6 * scale
    return cells


def quill(x, y):
    """Brightness of the quill: a curved shaft with barbs that fade outwards."""
    cx, cy, radius = 760.0, 520.0, 470.0
    dx, dy = x - cx, y - cy
    distance = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    along = (angle + 2.45) / 0.95          # 0 at the tip, 1 at the quill's end
    if not 0.0 <= along <= 1.0:
        return 0.0
    offset = distance - radius             # across the shaft
    half_width = 70.0 * math.sin(math.pi * min(along * 1.15, 1.0)) + 2.0
    if abs(offset) > half_width:
        return 0.0
    if abs(offset) < 1.6:
        return 0.95
    barbs = 0.5 + 0.5 * math.cos(along * 260.0 + abs(offset) * 0.22)
    edge = 1.0 - abs(offset) / half_width
    return 0.25 + 0.5 * edge * (0.55 + 0.45 * barbs)


def brightness(x, y, letters, small_letters):
    u, v = x / WIDTH, y / HEIGHT
    ground = 0.04 + 0.16 * u + 0.05 * math.sin(6.0 * u + 3.0 * v)
    glow = 0.32 * math.exp(-(((x - 470) / 190.0) ** 2 + ((y - 150) / 120.0) ** 2))
    wave = 0.0
    for k in range(5):
        curve = 250 + 12 * k + 18 * math.sin(x / 70.0 + k * 0.7)
        wave = max(wave, 0.22 * math.exp(-((y - curve) / 1.3) ** 2))
    value = max(ground + glow, wave, quill(x, y))
    if (x // 6, y // 6) in letters:
        value = 1.0
    if (x // 3, y // 3) in small_letters:
        value = 0.8
    return value


def main(path, scale=1.0):
    width, height = round(WIDTH * scale), round(HEIGHT * scale)
    name = "banner_xpm" if scale == 1.0 else f"banner_{round(scale * 100)}_xpm"
    letters = text_mask("QUILLMARK", 36, 84, 6)
    small = text_mask("MERROW", 39, 48, 3) | text_mask("SERVER", 39, 150, 3)
    palette = [ramp(i / (COLOURS - 1)) for i in range(COLOURS)]
    symbols = "".join(chr(c) for c in range(35, 127) if chr(c) not in '"\\')
    codes = [symbols[i // len(symbols)] + symbols[i % len(symbols)] for i in range(COLOURS)]

    lines = ["/* XPM */", f"static const char* const {name}[] = {{",
             f'"{width} {height} {COLOURS} 2",']
    lines += [f'"{codes[i]} c #{r:02X}{g:02X}{b:02X}",' for i, (r, g, b) in enumerate(palette)]
    rows = []
    for y in range(height):
        # Each pixel shows the drawing at its place in the 96-DPI picture; at
        # 1 that is the pixel itself.
        rows.append('"' + "".join(
            codes[round(brightness(x / scale, y / scale, letters, small) * (COLOURS - 1))]
            for x in range(width)) + '"')
    lines.append(",\n".join(rows))
    lines.append("};")
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "banner.xpm", float(sys.argv[2]) if len(sys.argv) > 2 else 1.0)
