# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The station's zones: for each, one sheet of cell and decoration pictures
and two background layers. Imported by make_art.py, which writes them.

A zone sheet is 8 x 16 pictures of 16 x 16 pixels (128 x 256):
  pictures 0-47    "block" cells: variant * 16 + neighbour mask
  pictures 48-95   "wall" cells, the same way
  pictures 96-99   inner corners of blocks (upper left, upper right,
                   lower right, lower left), drawn over a cell
  pictures 100-103 inner corners of walls
  pictures 104-127 decoration (see DECOR)
The neighbour mask has 1 for the cell above, 2 right, 4 below, 8 left when
that neighbour continues the cell (a block for blocks; anything but space
for walls). The game reads the same layout (presentation/zone_look.cpp).
"""

import colorsys
import math

from gen_random import Rng

SHEET_COLUMNS = 8
BLOCK_BASE, WALL_BASE, CORNER_BASE, DECOR_BASE = 0, 48, 96, 104
N, E, S, W = 1, 2, 4, 8

# Decoration pictures, in sheet order from DECOR_BASE.
DECOR = [
    "lamp", "lamp_dim", "sconce", "screen_0", "screen_1", "screen_2", "fan_0", "fan_1",
    "fan_2", "vent", "sign", "floor_a", "floor_b", "wall_a", "wall_b", "warning_on",
    "warning_off", "cable",
]

ZONES = ["crew", "hub", "engineering", "garden", "archive", "hull"]


def hsv(h, s, v, a=255):
    r, g, b = colorsys.hsv_to_rgb((h % 360) / 360.0, max(0.0, min(1.0, s)), max(0.0, min(1.0, v)))
    return (int(round(r * 255)), int(round(g * 255)), int(round(b * 255)), a)


def ramp(h_dark, h_light, s_dark, s_light, v_dark, v_light, n=5):
    """Shades from dark to light: the hue moves from cool shadow to warm light."""
    out = []
    for i in range(n):
        t = i / float(n - 1)
        out.append(hsv(h_dark + (h_light - h_dark) * t, s_dark + (s_light - s_dark) * t,
                       v_dark + (v_light - v_dark) * t))
    return out


def lerp(c1, c2, t):
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(4))


def alpha(c, a):
    return (c[0], c[1], c[2], a)


# Per zone: block ramp, wall ramp, accent ramp (3), lamp colour, background.
PALETTES = {
    # warm greys, teal trim, amber lamps
    "crew": dict(block=ramp(330, 410, 0.12, 0.17, 0.18, 0.80), wall=ramp(320, 395, 0.16, 0.24, 0.10, 0.38),
                 accent=ramp(195, 170, 0.75, 0.45, 0.35, 0.80, 3), lamp=(255, 196, 96, 255),
                 sky=(40, 30, 0.5), planet=(28, 0.55, 0.75)),
    # steel blues, yellow-black hazard stripes
    "hub": dict(block=ramp(232, 200, 0.62, 0.30, 0.20, 0.78), wall=ramp(235, 212, 0.60, 0.40, 0.10, 0.40),
                accent=ramp(40, 55, 0.95, 0.80, 0.55, 0.98, 3), lamp=(190, 230, 255, 255),
                sky=(215, 40, 0.6), planet=(200, 0.45, 0.80)),
    # dark rust, orange glow, soot
    "engineering": dict(block=ramp(345, 388, 0.55, 0.45, 0.14, 0.66), wall=ramp(340, 382, 0.50, 0.42, 0.07, 0.30),
                        accent=ramp(15, 35, 0.90, 0.80, 0.45, 0.95, 3), lamp=(255, 150, 60, 255),
                        sky=(15, 35, 0.5), planet=(20, 0.65, 0.70)),
    # greens, warm white grow light, a magenta glow
    "garden": dict(block=ramp(200, 80, 0.50, 0.50, 0.14, 0.72), wall=ramp(190, 120, 0.55, 0.40, 0.07, 0.34),
                   accent=ramp(140, 90, 0.75, 0.65, 0.40, 0.90, 3), lamp=(255, 150, 230, 255),
                   sky=(300, 30, 0.5), planet=(120, 0.50, 0.70)),
    # deep navy and violet, cyan screens
    "archive": dict(block=ramp(240, 290, 0.55, 0.30, 0.18, 0.72), wall=ramp(238, 275, 0.65, 0.40, 0.08, 0.34),
                    accent=ramp(195, 175, 0.85, 0.55, 0.50, 0.95, 3), lamp=(120, 240, 255, 255),
                    sky=(265, 50, 0.7), planet=(280, 0.40, 0.75)),
    # black space, white hull plates, red warning light
    "hull": dict(block=ramp(225, 200, 0.20, 0.03, 0.34, 0.97), wall=ramp(228, 215, 0.30, 0.12, 0.07, 0.30),
                 accent=ramp(350, 5, 0.90, 0.75, 0.50, 0.95, 3), lamp=(255, 90, 80, 255),
                 sky=(220, 20, 0.4), planet=(210, 0.55, 0.85)),
}


def sheet_place(index):
    return (index % SHEET_COLUMNS) * 16, (index // SHEET_COLUMNS) * 16


# ---------------------------------------------------------------- cells
def block_interior(c, zone, R, A, variant, rng):
    c.rect(0, 0, 15, 15, R[2])
    if zone == "crew":
        # padded deck panels: two soft seams and a pair of screws
        for y in (5, 10):
            c.rect(1, y, 14, y, R[1])
            c.rect(1, y + 1, 14, y + 1, lerp(R[2], R[3], 0.5))
        if variant == 1:
            c.set(4, 8, R[3]), c.set(11, 8, R[3])
        if variant == 2:
            c.rect(6, 12, 9, 13, A[0])
    elif zone == "hub":
        c.frame(2, 4, 13, 13, lerp(R[2], R[3], 0.6))
        c.rect(3, 5, 12, 12, lerp(R[2], R[1], 0.3))
        if variant != 1:
            c.line(3, 12, 7, 8, R[1])
            c.line(8, 12, 12, 8, R[1])
        else:
            for y in (7, 9, 11):
                c.rect(5, y, 10, y, R[1])
        if variant == 2:
            c.set(7, 8, R[4])
    elif zone == "engineering":
        c.frame(1, 1, 14, 14, R[1])
        for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
            c.set(x, y, R[3])
        for _ in range(5 + variant * 3):
            c.set(2 + rng.next() % 12, 2 + rng.next() % 12, R[1])  # soot
        if variant == 1:
            for k in range(4, 12, 3):
                c.rect(k, 6, k + 1, 9, R[0])  # grating slots
    elif zone == "garden":
        # packed soil with pebbles and a few roots
        for _ in range(14 + variant * 4):
            x, y = rng.next() % 16, rng.next() % 16
            c.set(x, y, R[1] if rng.next() % 3 else R[3])
        if variant == 2:
            c.line(4, 4, 7, 10, lerp(R[1], A[0], 0.4))
            c.line(7, 10, 6, 14, lerp(R[1], A[0], 0.4))
    elif zone == "archive":
        c.rect(1, 1, 14, 14, lerp(R[2], R[1], 0.25))
        c.rect(2, 7, 13, 7, lerp(R[1], A[1], 0.35))
        if variant == 1:
            for x in (4, 7, 10):
                c.set(x, 10, lerp(R[2], A[2], 0.45))
        if variant == 2:
            c.frame(4, 3, 11, 12, R[1])
    else:  # hull
        sx = (4, 9, 12)[variant]
        c.rect(sx, 0, sx, 15, R[1])
        for y in (2, 6, 10, 14):
            c.set(sx - 2, y, R[1])
            c.set(sx + 2, y, R[3])
        c.rect(0, 8, sx - 1, 8, lerp(R[2], R[1], 0.5))


def block_tile(zone, mask, variant):
    from make_art import Canvas
    P = PALETTES[zone]
    R, A = P["block"], P["accent"]
    c = Canvas(16, 16)
    block_interior(c, zone, R, A, variant, Rng(101 + mask * 7 + variant * 131 + ZONES.index(zone) * 977))
    # Exposed sides: the darkest shade outlines the material; the top is a
    # bright lip, so every ledge's edge reads at a glance.
    if not mask & N:
        c.rect(0, 0, 15, 0, R[0])
        c.rect(0, 1, 15, 1, R[4])
        if zone == "hub":
            for x in range(16):
                c.set(x, 2, A[2] if (x // 2) % 2 == 0 else R[0])
        elif zone == "hull":
            c.rect(0, 2, 15, 2, R[3])
        else:
            c.rect(0, 2, 15, 2, A[1])
            c.rect(0, 3, 15, 3, lerp(A[0], R[2], 0.5))
    if not mask & S:
        c.rect(0, 14, 15, 14, R[1])
        c.rect(0, 15, 15, 15, R[0])
    if not mask & W:
        c.rect(1, 0, 1, 15, R[3] if mask & N else R[4])
        c.rect(0, 0, 0, 15, R[0])
        if not mask & N:
            c.rect(1, 1, 1, 1, R[4])
    if not mask & E:
        c.rect(14, 2 if not mask & N else 0, 14, 15, R[1])
        c.rect(15, 0, 15, 15, R[0])
    if not mask & S:
        c.rect(0, 15, 15, 15, R[0])
    # rounded outer corners
    for bits, (x, y) in (((N | W), (0, 0)), ((N | E), (15, 0)), ((S | E), (15, 15)), ((S | W), (0, 15))):
        if not mask & bits & (N | S) and not mask & bits & (E | W):
            c.px[y][x] = (0, 0, 0, 0)
    return c


def wall_interior(c, zone, R, A, variant, rng):
    c.rect(0, 0, 15, 15, R[2])
    if zone == "crew":
        c.rect(0, 11, 15, 11, R[1])
        c.rect(0, 12, 15, 12, lerp(R[2], R[3], 0.35))
        c.rect(7, 0, 7, 10, lerp(R[2], R[1], 0.6))
        if variant == 1:
            c.rect(2, 3, 5, 6, lerp(R[2], A[0], 0.25))
        if variant == 2:
            c.set(11, 5, R[3])
    elif zone == "hub":
        c.rect(1, 1, 14, 14, lerp(R[2], R[3], 0.25))
        c.rect(1, 1, 14, 1, R[3])
        c.rect(1, 14, 14, 14, R[1])
        c.rect(3, 7, 12, 8, R[1])
        for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
            c.set(x, y, R[3])
        if variant == 1:
            c.rect(3, 7, 12, 8, R[2])
        if variant == 2:
            for y in (4, 6, 10, 12):
                c.rect(6, y, 9, y, R[1])
    elif zone == "engineering":
        # corrugated sheet with soot
        for x in range(0, 16, 8):
            c.rect(x, 0, x, 15, lerp(R[2], R[1], 0.6))
            c.rect(x + 1, 0, x + 1, 15, lerp(R[2], R[3], 0.3))
        for _ in range(2 + variant * 3):
            c.set(rng.next() % 16, rng.next() % 16, lerp(R[2], R[0], 0.6))
    elif zone == "garden":
        c.frame(0, 0, 15, 15, R[1])
        if variant != 2:
            leaf = lerp(R[2], A[0], 0.35)
            c.line(3, 12, 8, 5, leaf)
            c.line(8, 5, 12, 3, leaf)
            c.set(6, 7, leaf), c.set(5, 7, leaf), c.set(10, 5, leaf), c.set(10, 4, leaf)
        if variant == 1:
            c.set(9, 11, lerp(R[2], (255, 150, 230, 255), 0.35))
    elif zone == "archive":
        c.frame(0, 0, 15, 15, R[1])
        for _ in range(2 + variant):
            c.set(2 + rng.next() % 12, 2 + rng.next() % 12, lerp(R[3], A[2], 0.35))
        if variant == 2:
            c.line(3, 11, 9, 5, lerp(R[2], A[0], 0.3))
    else:  # hull
        for y in (0, 8):
            c.rect(0, y, 15, y, R[1])
            c.rect(0, y + 1, 15, y + 1, lerp(R[2], R[3], 0.4))
        if variant == 1:
            c.set(4, 4, R[3]), c.set(11, 12, R[3])
        if variant == 2:
            c.rect(6, 3, 9, 5, R[1])


def wall_tile(zone, mask, variant):
    from make_art import Canvas
    P = PALETTES[zone]
    R, A = P["wall"], P["accent"]
    c = Canvas(16, 16)
    wall_interior(c, zone, R, A, variant, Rng(202 + mask * 5 + variant * 71 + ZONES.index(zone) * 577))
    # A side open to space is a window's frame: a dark edge against the sky
    # and a lit rim inside it.
    frame = lerp(R[3], R[4], 0.5)
    if not mask & N:
        c.rect(0, 0, 15, 0, R[0]), c.rect(0, 1, 15, 1, frame), c.rect(0, 2, 15, 2, R[1])
    if not mask & S:
        c.rect(0, 15, 15, 15, R[0]), c.rect(0, 14, 15, 14, frame), c.rect(0, 13, 15, 13, R[1])
    if not mask & W:
        c.rect(0, 0, 0, 15, R[0]), c.rect(1, 0, 1, 15, frame), c.rect(2, 0, 2, 15, R[1])
    if not mask & E:
        c.rect(15, 0, 15, 15, R[0]), c.rect(14, 0, 14, 15, frame), c.rect(13, 0, 13, 15, R[1])
    for x, y, a, b in ((0, 0, N, W), (15, 0, N, E), (15, 15, S, E), (0, 15, S, W)):
        if not mask & a and not mask & b:
            c.px[y][x] = (0, 0, 0, 0)
    return c


def inner_corner(ramp_, corner):
    """The notch where two sides continue and the cell between them does not."""
    from make_art import Canvas
    c = Canvas(16, 16)
    c.set(0, 0, ramp_[0])
    c.set(1, 0, ramp_[1])
    c.set(0, 1, ramp_[1])
    for _ in range(corner):
        c = c.rotated_cw()
    return c


# ---------------------------------------------------------------- decoration
def decor_picture(zone, name):
    from make_art import Canvas
    P = PALETTES[zone]
    R, B, A, L = P["wall"], P["block"], P["accent"], P["lamp"]
    ink = R[0]
    body, body_hi, body_lo = lerp(R[3], B[2], 0.4), lerp(R[4], B[3], 0.4), R[1]
    c = Canvas(16, 16)
    if name in ("lamp", "lamp_dim"):
        # hangs from the ceiling: a stem and a shade, the bulb under it
        c.rect(7, 0, 8, 6, body_lo)
        c.rect(4, 7, 11, 9, body)
        c.rect(4, 7, 11, 7, body_hi)
        lit = L if name == "lamp" else lerp(L, R[1], 0.7)
        c.rect(5, 10, 10, 10, lit)
        if name == "lamp":
            c.rect(6, 11, 9, 11, alpha(L, 160))
        c.outline(ink)
    elif name == "sconce":
        c.rect(6, 6, 9, 12, body)
        c.rect(5, 4, 10, 6, lerp(L, (255, 255, 255, 255), 0.3))
        c.rect(5, 3, 10, 3, L)
        c.rect(6, 12, 9, 12, body_lo)
        c.outline(ink)
    elif name.startswith("screen_"):
        # a wide wall display of moving bars: no stand and no text lines, so
        # it never passes for a terminal
        k = int(name[-1])
        c.rect(1, 4, 14, 11, body_lo)
        c.rect(2, 5, 13, 10, (8, 14, 22, 255))
        glow = lerp(A[2], R[2], 0.35) if zone != "engineering" else lerp(L, R[2], 0.3)
        for i in range(6):
            hgt = (2, 4, 3, 5, 1, 3, 4, 2)[(i + k * 3) % 8]
            c.rect(3 + i * 2, 10 - hgt, 3 + i * 2, 9, alpha(glow, 200))
        c.outline(ink)
    elif name.startswith("fan_"):
        k = int(name[-1])
        c.disc(8, 8, 6.5, body_lo)
        c.ring(8, 8, 5.5, 6.5, body)
        for blade in range(3):
            a = k * (2 * math.pi / 9) + blade * 2 * math.pi / 3
            for r in range(1, 6):
                c.set(int(8 + r * math.cos(a)), int(8 + r * math.sin(a)), body_hi)
                c.set(int(8 + r * math.cos(a + 0.35)), int(8 + r * math.sin(a + 0.35)), body)
        c.set(7, 7, R[4]), c.set(8, 8, R[4])
        c.outline(ink)
    elif name == "vent":
        c.rect(2, 4, 13, 11, body)
        for y in range(5, 11, 2):
            c.rect(3, y, 12, y, body_lo)
        c.outline(ink)
    elif name == "sign":
        c.rect(1, 4, 14, 10, lerp(A[0], R[2], 0.7))
        c.frame(1, 4, 14, 10, lerp(A[1], R[2], 0.55))
        for x in range(3, 13, 3):
            c.rect(x, 7, x + 1, 7, lerp(R[4], R[2], 0.4))
        c.outline(ink)
    elif name == "floor_a":
        if zone == "crew":      # a locker
            c.rect(4, 6, 11, 15, body)
            c.rect(7, 6, 7, 15, body_lo)
            c.rect(5, 8, 6, 8, body_lo), c.rect(8, 8, 9, 8, body_lo)
            c.set(6, 11, lerp(A[1], body, 0.4)), c.set(9, 11, lerp(A[1], body, 0.4))
        elif zone == "hub":     # a tool case
            c.rect(3, 10, 12, 15, body)
            c.rect(6, 8, 9, 9, body_lo)
            c.rect(3, 12, 12, 12, A[1])
        elif zone == "engineering":  # a gauge on a stand
            c.rect(7, 9, 8, 15, body_lo)
            c.disc(8, 6, 4.2, body)
            c.disc(8, 6, 3.0, (230, 220, 200, 255))
            c.line(8, 6, 10, 4, (200, 40, 30, 255))
        elif zone == "garden":  # a plant in a pot
            c.rect(5, 11, 10, 15, lerp(B[1], (150, 90, 60, 255), 0.5))
            for (x0, y0, x1, y1) in ((7, 11, 4, 4), (8, 11, 11, 3), (8, 11, 8, 2), (7, 11, 3, 8), (8, 11, 13, 7)):
                c.line(x0, y0, x1, y1, A[1])
            c.set(4, 4, A[2]), c.set(11, 3, A[2]), c.set(8, 2, A[2])
        elif zone == "archive":  # a shelf of disks, low and dim
            c.rect(2, 6, 13, 15, body_lo)
            for x in range(3, 13, 2):
                c.rect(x, 8, x, 10, lerp(A[0], R[3], 0.4))
                c.rect(x, 12, x, 14, lerp(A[1], R[3], 0.5))
        else:                    # a floodlight on the floor, aimed up
            c.rect(6, 12, 9, 15, body_lo)
            c.rect(4, 7, 11, 11, body)
            c.rect(5, 7, 10, 7, (255, 250, 230, 255))
        c.outline(ink)
    elif name == "floor_b":
        if zone == "garden":     # seedling tray
            c.rect(2, 12, 13, 15, lerp(B[1], (120, 80, 50, 255), 0.5))
            for x in range(3, 13, 3):
                c.line(x, 11, x - 1, 9, A[1])
                c.line(x, 11, x + 1, 8, A[2])
        elif zone == "crew":     # a plant on a stool
            c.rect(6, 12, 9, 15, body_lo)
            c.rect(5, 9, 10, 11, lerp(B[2], (170, 100, 70, 255), 0.5))
            c.disc(8, 6, 3.5, A[0])
            c.set(7, 5, A[1]), c.set(9, 4, A[1])
        else:                    # a small crate, dark and low, unlike a box
            c.rect(3, 9, 12, 15, lerp(body, R[1], 0.3))
            c.frame(3, 9, 12, 15, body_lo)
            c.line(4, 10, 11, 14, body_lo)
            c.rect(5, 12, 6, 12, A[0])
        c.outline(ink)
    elif name == "wall_a":
        if zone == "crew":       # a poster
            c.rect(3, 2, 12, 13, lerp(A[0], R[3], 0.4))
            c.disc(8, 6, 2.5, lerp(L, R[3], 0.45))
            c.rect(4, 10, 11, 11, lerp(R[4], R[3], 0.5))
        elif zone == "hub":      # a striped bulkhead marker, faded
            faded = lerp(A[1], R[2], 0.55)
            c.rect(2, 5, 13, 10, lerp(R[3], R[2], 0.5))
            for x in range(2, 14):
                for y in (5, 10):
                    c.set(x, y, faded if (x // 2) % 2 == 0 else R[0])
            c.rect(5, 7, 10, 8, R[1])
        elif zone == "engineering":  # a big valve wheel
            c.ring(8, 8, 4.5, 6.0, lerp(A[0], R[3], 0.3))
            c.line(3, 8, 13, 8, body)
            c.line(8, 3, 8, 13, body)
            c.disc(8, 8, 1.8, body_hi)
        elif zone == "garden":   # a vine hanging down the wall
            for y in range(0, 16):
                x = 8 + int(round(2 * math.sin(y * 0.7)))
                c.set(x, y, A[0])
                if y % 3 == 0:
                    c.set(x + 1, y, A[1]), c.set(x - 1, y + 1, A[1])
        elif zone == "archive":  # a star chart
            c.rect(2, 2, 13, 13, (14, 16, 40, 255))
            rng = Rng(77)
            for _ in range(9):
                c.set(3 + rng.next() % 10, 3 + rng.next() % 10, lerp(A[2], (255, 255, 255, 255), 0.4))
            c.line(4, 11, 10, 5, alpha(A[1], 140))
            c.frame(2, 2, 13, 13, body)
        else:                    # torn plating
            c.rect(2, 3, 13, 12, lerp(B[2], R[2], 0.5))
            c.line(2, 12, 9, 5, R[0])
            c.line(9, 5, 13, 9, R[0])
            for x, y in ((4, 5), (11, 5), (4, 10)):
                c.set(x, y, B[4])
        c.outline(ink)
    elif name == "wall_b":
        if zone == "engineering":  # a steam vent with a wisp
            c.rect(4, 10, 11, 13, body)
            c.rect(5, 11, 10, 11, R[0])
            for y, x in ((8, 7), (6, 8), (4, 7), (2, 8)):
                c.set(x, y, (200, 200, 200, 90)), c.set(x + 1, y, (200, 200, 200, 60))
        elif zone == "archive":  # a disk in a display frame
            c.rect(3, 3, 12, 12, body)
            c.ring(8, 8, 2.0, 3.6, lerp(A[1], R[3], 0.4))
        elif zone == "garden":   # leaves on a trellis
            c.frame(2, 2, 13, 13, body_lo)
            c.line(2, 2, 13, 13, body_lo)
            for x, y in ((4, 4), (9, 9), (11, 4), (5, 11), (7, 7)):
                c.rect(x, y, x + 1, y, A[1])
        elif zone == "crew":     # a framed photograph of home
            c.rect(3, 3, 12, 11, lerp(A[0], R[2], 0.5))
            c.frame(3, 3, 12, 11, body)
            c.rect(4, 8, 11, 10, lerp(A[1], R[2], 0.5))
            c.set(9, 5, lerp(L, R[3], 0.5))
        else:                    # a junction box
            c.rect(4, 3, 11, 12, body)
            c.rect(5, 4, 10, 4, body_hi)
            c.set(9, 10, A[1])
        c.outline(ink)
    elif name in ("warning_on", "warning_off"):
        on = name == "warning_on"
        warn = P["lamp"] if zone in ("hull", "engineering") else A[2]
        c.rect(6, 9, 9, 12, body)
        c.ellipse(8, 7, 3, 3, warn if on else lerp(warn, R[1], 0.75))
        if on:
            c.set(7, 6, (255, 255, 255, 255))
        c.outline(ink)
    elif name == "cable":
        for y in range(0, 12):
            x = 6 + int(round(2 * math.sin(y * 0.45)))
            c.set(x, y, body_lo)
            c.set(x + 3, min(15, y + 1), lerp(body_lo, A[0], 0.3))
        c.outline(ink)
    return c


def zone_sheet(zone):
    from make_art import Canvas
    sheet = Canvas(SHEET_COLUMNS * 16, 16 * 16)
    for variant in range(3):
        for mask in range(16):
            x, y = sheet_place(BLOCK_BASE + variant * 16 + mask)
            sheet.blit(block_tile(zone, mask, variant), x, y)
            x, y = sheet_place(WALL_BASE + variant * 16 + mask)
            sheet.blit(wall_tile(zone, mask, variant), x, y)
    for corner in range(4):
        x, y = sheet_place(CORNER_BASE + corner)
        sheet.blit(inner_corner(PALETTES[zone]["block"], corner), x, y)
        x, y = sheet_place(CORNER_BASE + 4 + corner)
        sheet.blit(inner_corner(PALETTES[zone]["wall"], corner), x, y)
    for i, name in enumerate(DECOR):
        x, y = sheet_place(DECOR_BASE + i)
        sheet.blit(decor_picture(zone, name), x, y)
    return sheet


# ---------------------------------------------------------------- backgrounds
# The layers behind the cells are drawn by the game as a few pieces placed
# on a repeating field of 512 x 256 texels (presentation/zone_look.cpp), so
# only what shows is filled: the far layer is the planet (with a thin haze
# of atmosphere), the near one the station's girders and modules.
PLANET = 128      # far_<zone>: the planet, 128 x 128 (the hull's is 256 x 256)
NEAR = 32         # near_<zone>: the structure's pieces, 32 x 32


def far_layer(zone):
    """The planet below, lit from the upper left, its night side fading into
    space; dithered in four steps, as pixel art."""
    from make_art import Canvas
    P = PALETTES[zone]
    ph, ps, pv = P["planet"]
    size = 256 if zone == "hull" else PLANET
    c = Canvas(size, size)
    cx = cy = size / 2.0
    r = size / 2.0 - 6
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            d2 = dx * dx + dy * dy
            if d2 > 1.0:
                if d2 < 1.18:  # a thin glow of atmosphere
                    c.px[y][x] = hsv(ph + 20, 0.35, 0.9, int(80 * (1.18 - d2) / 0.18))
                continue
            dz = math.sqrt(1 - d2)
            light = max(0.0, -0.55 * dx - 0.5 * dy + 0.67 * dz)
            stripe = 0.08 * math.sin((dy * 9 + dx * 2) * 1.7)
            shade = min(1.0, 0.12 + light * 0.95 + stripe)
            level = int(shade * 4 + ((x + y) % 2) * 0.5) / 4.0
            c.px[y][x] = hsv(ph - 25 * (1 - level), ps * (1.1 - 0.4 * level), pv * (0.18 + 0.82 * level))
    return c


def near_layer(zone):
    """The station's own structure beyond the windows, as pieces the game
    stretches: rows 0-7 a beam's profile (stretched sideways), columns 0-7
    of rows 8-15 a column's profile (stretched up and down), rows 16-31 a
    far module with lit portholes."""
    from make_art import Canvas
    P = PALETTES[zone]
    R = P["wall"]
    dark = lerp(R[0], R[1], 0.5)
    mid = R[1]
    rim = lerp(R[1], R[2], 0.6)
    lamp = lerp(P["lamp"], R[1], 0.35)
    c = Canvas(NEAR, NEAR)
    for x in range(NEAR):
        for k, col in enumerate((dark, rim, mid, mid, dark, mid, mid, dark)):
            c.px[k][x] = col
    for y in range(8, 16):
        for k, col in enumerate((dark, rim, mid, dark, mid, mid, mid, dark)):
            c.px[y][k] = col
    for y in range(16, 32):
        for x in range(NEAR):
            edge = x in (0, NEAR - 1) or y in (16, 31)
            c.px[y][x] = dark if edge else mid
        c.px[17][x] = rim if 0 < x < NEAR - 1 else dark
    for x in range(4, NEAR - 3, 6):
        c.px[24][x] = lamp
        c.px[24][x + 1] = alpha(lamp, 140)
    return c


def zone_textures():
    out = []
    for zone in ZONES:
        out.append(("zone_" + zone, zone_sheet(zone)))
        out.append(("far_" + zone, far_layer(zone)))
        out.append(("near_" + zone, near_layer(zone)))
    return out


def glow():
    """A soft white disc for lights, tinted and drawn added to the picture."""
    from make_art import Canvas
    c = Canvas(32, 32)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16) / 16.0
            if d < 1:
                a = (1 - d) ** 2
                c.px[y][x] = (255, 255, 255, int(round(255 * a)))
    return c
