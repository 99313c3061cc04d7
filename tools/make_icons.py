#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the game's icon: the turning station seen end on, as PNGs at
16, 32, 48, 64, 128 and 256 pixels and as a scalable SVG, under
assets/icons/hicolor/. Every size is drawn from the same shapes with
anti-aliased edges (each pixel's coverage of a circle worked out from its
distance to the edge), so the small sizes stay crisp; the star specks are
left out below 32 pixels, where they would only be noise.

    python3 tools/make_icons.py

The output is the same on every run.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ICONS = os.path.join(ROOT, "assets", "icons", "hicolor")
NAME = "pelmora"
SIZES = (16, 32, 48, 64, 128, 256)

# The station's palette (the same colours as the game's art).
NAVY = (14, 20, 44)
ICE = (205, 236, 255)
STEEL = (74, 96, 122)
STEEL_LIGHT = (138, 160, 184)
TEAL = (40, 150, 160)
TEAL_LIGHT = (96, 204, 204)
AMBER = (255, 176, 48)
CREAM = (255, 240, 208)


def shapes(with_stars):
    """The icon on a 64-unit square: (kind, cx, cy, outer r, inner r, colour,
    alpha). A disc has inner radius 0."""
    out = [("disc", 32, 32, 31, 0, NAVY, 255)]
    if with_stars:
        seed = 7
        for _ in range(26):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            x = (seed >> 8) % 64
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            y = (seed >> 8) % 64
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            if (x - 32) ** 2 + (y - 32) ** 2 < 27 * 27 and not 17 < math.hypot(x - 32, y - 32) < 27:
                out.append(("disc", x + 0.5, y + 0.5, 0.6, 0, ICE, 120 + (seed >> 8) % 120))
    out += [
        ("ring", 32, 32, 25, 19, STEEL, 255),
        ("ring", 32, 32, 20, 19, TEAL_LIGHT, 255),
        ("ring", 32, 32, 25, 24, STEEL_LIGHT, 255),
    ]
    for k in range(8):
        a = k * math.pi / 4
        out.append(("disc", 32 + 22 * math.cos(a), 32 + 22 * math.sin(a), 1.8, 0,
                    AMBER if k % 2 == 0 else TEAL_LIGHT, 255))
    out += [
        ("disc", 32, 32, 9, 0, STEEL_LIGHT, 255),
        ("disc", 32, 32, 6, 0, TEAL, 255),
        ("disc", 32, 32, 3, 0, CREAM, 255),
        ("ring", 32, 32, 31.5, 30, TEAL, 255),
    ]
    return out


def coverage(d, r, scale):
    """How much of a pixel at distance d (in icon units) from a centre lies
    inside radius r: a one-pixel ramp across the edge."""
    return min(1.0, max(0.0, (r - d) * scale + 0.5))


def render(size):
    scale = size / 64.0
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # premultiplied
    for kind, cx, cy, ro, ri, colour, alpha in shapes(size >= 32):
        # Only the pixels the shape can touch.
        x0 = max(0, int((cx - ro) * scale) - 1)
        x1 = min(size, int((cx + ro) * scale) + 2)
        y0 = max(0, int((cy - ro) * scale) - 1)
        y1 = min(size, int((cy + ro) * scale) + 2)
        for py in range(y0, y1):
            for px in range(x0, x1):
                d = math.hypot((px + 0.5) / scale - cx, (py + 0.5) / scale - cy)
                a = coverage(d, ro, scale)
                if kind == "ring":
                    a -= coverage(d, ri, scale)
                a *= alpha / 255.0
                if a <= 0:
                    continue
                p = pixels[py * size + px]
                for i in range(3):
                    p[i] = colour[i] / 255.0 * a + p[i] * (1 - a)
                p[3] = a + p[3] * (1 - a)
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            r, g, b, a = pixels[py * size + px]
            if a > 0:
                row += bytes(round(min(1.0, c / a) * 255) for c in (r, g, b))
            else:
                row += b"\0\0\0"
            row.append(round(a * 255))
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def svg():
    def hexc(c):
        return "#%02x%02x%02x" % c
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">']
    for kind, cx, cy, ro, ri, colour, alpha in shapes(True):
        opacity = "" if alpha == 255 else ' fill-opacity="%.3f"' % (alpha / 255.0)
        if kind == "disc":
            lines.append('  <circle cx="%.3f" cy="%.3f" r="%.3f" fill="%s"%s/>' % (cx, cy, ro, hexc(colour), opacity))
        else:
            lines.append('  <circle cx="%.3f" cy="%.3f" r="%.3f" fill="none" stroke="%s" stroke-width="%.3f"/>'
                         % (cx, cy, (ro + ri) / 2, hexc(colour), ro - ri))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    for size in SIZES:
        folder = os.path.join(ICONS, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, NAME + ".png"), size, render(size))
    folder = os.path.join(ICONS, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, NAME + ".svg"), "w") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
