#!/usr/bin/env python3
"""Draws the web app's icons (a zombie boss's face) as PNG files, with only the standard library.

    icons.py FOLDER   writes icon-192.png, icon-512.png and icon-maskable-512.png
"""
import math
import struct
import sys
import zlib
from pathlib import Path

BACKGROUND = (21, 17, 15)
SKIN = (143, 209, 79)
SKIN_SHADE = (94, 150, 48)
EYE = (230, 40, 30)
MOUTH = (40, 12, 10)
TOOTH = (242, 233, 220)


def face(x, y, scale):
    """The colour at (x, y) in [-1, 1]², the face drawn at `scale` of the square."""
    x, y = x / scale, y / scale
    if x * x + (y * 1.08) ** 2 > 0.78 ** 2:
        return None
    for ex in (-0.3, 0.3):  # glowing eyes under a frown: the brows dip towards the nose
        dx, dy = x - ex, y + 0.16
        brow = -0.04 + 0.45 * dx * (1 if ex < 0 else -1)
        if (dx / 0.17) ** 2 + (dy / 0.11) ** 2 < 1 and dy > brow:
            return EYE
    if -0.42 < x < 0.42 and 0.22 < y < 0.46:  # mouth with a row of teeth
        if y < 0.31 and int((x + 0.42) / 0.105) % 2 == 0:
            return TOOTH
        return MOUTH
    shade = max(0.0, min(1.0, (x * 0.6 + y * 0.8 + 0.2)))
    return tuple(round(a + (b - a) * shade * 0.7) for a, b in zip(SKIN, SKIN_SHADE))


def draw(size, scale, samples=4):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = ((px + (sx + 0.5) / samples) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / samples) / size) * 2 - 1
                    c = face(x, y, scale) or BACKGROUND
                    for i in range(3):
                        acc[i] += c[i]
            row += bytes(round(a / (samples * samples)) for a in acc)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    # A maskable icon keeps its face inside the middle 80 %, which every launcher's mask shows.
    for name, size, scale in (("icon-192.png", 192, 1.0), ("icon-512.png", 512, 1.0), ("icon-maskable-512.png", 512, 0.72)):
        (out / name).write_bytes(png(size, draw(size, scale, samples=2 if size > 256 else 3)))


if __name__ == "__main__":
    main()
