#!/usr/bin/env python3
"""Draws the helper's icon and writes the Windows icon group and the PNGs.

QuillmarkServerHelper.ico holds 16, 32 and 48 pixel images at 4, 8 and 32 bits
per pixel; icons/hicolor/<n>x<n>/apps/ gets one PNG per size for the desktop.
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 32, 48)
INK, SLATE, TEAL, PAPER = (18, 22, 32), (52, 66, 86), (42, 166, 160), (238, 243, 245)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def pixel(x, y, size):
    """RGBA of the icon: a rounded dark tile with a pale quill stroke."""
    u, v = (x + 0.5) / size, (y + 0.5) / size
    corner = 0.18
    dx, dy = max(corner - u, 0, u - (1 - corner)), max(corner - v, 0, v - (1 - corner))
    if math.hypot(dx, dy) > corner:
        return (0, 0, 0, 0)
    colour = mix(SLATE, INK, v)
    # The quill: a curve from the lower left to the upper right, with a vane.
    distance = abs(math.hypot(u - 1.05, v - 1.05) - 0.78)
    along = 1.0 - (u + (1 - v)) / 2
    if 0.1 < along < 0.9:
        vane = 0.11 * math.sin(math.pi * (along - 0.1) / 0.8)
        if distance < vane:
            colour = mix(TEAL, PAPER, 1 - distance / max(vane, 1e-6) if distance < 0.02 else 0.0)
    return colour + (255,)


def image(size):
    return [[pixel(x, y, size) for x in range(size)] for y in range(size)]


def write_png(path, rows):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    size = len(rows)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def palette_for(bits):
    count = 1 << bits
    ramp = [mix(INK, SLATE, i / 5) for i in range(6)] + [mix(SLATE, TEAL, i / 4) for i in range(1, 5)]
    ramp += [mix(TEAL, PAPER, i / 5) for i in range(1, 6)]
    if bits == 8:
        ramp += [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    ramp = (ramp + [(0, 0, 0)] * count)[:count]
    return ramp


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def dib(rows, bits):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, 0, 0)
    body = b""
    palette = b""
    if bits == 32:
        for row in reversed(rows):
            body += b"".join(bytes((b, g, r, a)) for r, g, b, a in row)
    else:
        colours = palette_for(bits)
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
        for row in reversed(rows):
            indices = [nearest(colours, px[:3]) for px in row]
            if bits == 4:
                packed = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2))
            else:
                packed = bytes(indices)
            body += pad(packed)
    mask = b""
    for row in reversed(rows):
        bitsrow = 0
        for x, px in enumerate(row):
            if px[3] == 0:
                bitsrow |= 1 << (size - 1 - x)
        mask += pad(bitsrow.to_bytes(size // 8, "big"))
    return header + palette + body + mask


def write_ico(path, images):
    entries = [(size, bits, dib(images[size], bits)) for size in SIZES for bits in (4, 8, 32)]
    offset = 6 + 16 * len(entries)
    directory, blobs = b"", b""
    for size, bits, blob in entries:
        colour_count = 16 if bits == 4 else 0
        directory += struct.pack("<BBBBHHII", size, size, colour_count, 0, 1, bits, len(blob), offset)
        offset += len(blob)
        blobs += blob
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(entries)) + directory + blobs)


def main(folder):
    images = {size: image(size) for size in SIZES}
    write_ico(os.path.join(folder, "QuillmarkServerHelper.ico"), images)
    for size in SIZES:
        write_png(os.path.join(folder, "icons", "hicolor", f"{size}x{size}", "apps",
                               "quillmark-server-helper.png"), images[size])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
