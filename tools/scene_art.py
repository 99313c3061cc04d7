# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the title and the ending: the logo, the station seen from
outside and the planet under it. Imported by make_art.py, which writes them.

  logo      the name in blocky letters of our own, with the station's ring
            round it: behind the letters at the top, in front at the bottom
  station   the station face on, a ring on four spokes round its hub; the
            game turns it
  planet    the planet, lit from the upper left, dithered in steps
"""

import math

# Letters on a grid of units (UNIT pixels square): '#' filled.
UNIT = 3
GLYPHS = {
    "P": ["###.", "#..#", "#..#", "###.", "#...", "#...", "#..."],
    "e": ["....", "....", ".##.", "#..#", "####", "#...", ".###"],
    "l": ["##.", ".#.", ".#.", ".#.", ".#.", ".#.", ".##"],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "o": ["....", "....", ".##.", "#..#", "#..#", "#..#", ".##."],
    "r": ["....", "....", "#.##", "##..", "#...", "#...", "#..."],
    "a": ["....", "....", ".##.", "...#", ".###", "#..#", ".###"],
}

INK = (14, 18, 36, 255)
SHADOW = (8, 10, 26, 200)
ICE = (210, 244, 250, 255)
TEAL_LIGHT = (120, 200, 212, 255)
TEAL = (52, 140, 160, 255)
TEAL_DARK = (26, 84, 108, 255)
CREAM = (255, 236, 176, 255)
AMBER = (255, 196, 72, 255)
ORANGE = (232, 128, 44, 255)
ORANGE_DARK = (150, 70, 30, 255)
HULL = (196, 206, 222, 255)
HULL_LIGHT = (232, 238, 246, 255)
HULL_SHADE = (122, 134, 160, 255)
HULL_DARK = (70, 78, 104, 255)
WINDOW = (255, 214, 120, 255)


def mix(c1, c2, t):
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(4))


def word_mask(text):
    """Filled pixels of the word, and its size."""
    cols = []
    for i, ch in enumerate(text):
        g = GLYPHS[ch]
        if i:
            cols.append(["."] * 7)
        for x in range(len(g[0])):
            cols.append([g[y][x] for y in range(7)])
    w, h = len(cols) * UNIT, 7 * UNIT
    mask = [[cols[x // UNIT][y // UNIT] == "#" for x in range(w)] for y in range(h)]
    return mask, w, h


def ring_points(cx, cy, rx, ry, thickness):
    """Pixels of an elliptical band, with whether each is on the near half."""
    out = []
    for y in range(int(cy - ry - thickness - 1), int(cy + ry + thickness + 2)):
        for x in range(int(cx - rx - thickness - 1), int(cx + rx + thickness + 2)):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            d = math.sqrt(dx * dx + dy * dy)
            # distance from the ellipse in pixels, roughly
            dist = abs(d - 1) * min(rx, ry) * (1 + abs(dx) * (rx / ry - 1) * 0.0)
            band = abs(d - 1) * (ry + (rx - ry) * abs(dx))
            if band <= thickness / 2:
                out.append((x, y, y + 0.5 >= cy, dx))
    return out


def logo():
    from make_art import Canvas
    mask, ww, wh = word_mask("Pelmora")
    margin_x, margin_y = 16, 12
    W, H = ww + 2 * margin_x, wh + 2 * margin_y
    c = Canvas(W, H)
    ox, oy = margin_x, margin_y
    ring = ring_points(W / 2.0, oy + wh * 0.62, W / 2.0 - 3, 9.5, 3.2)

    def draw_ring(near):
        for x, y, is_near, dx in ring:
            if is_near != near or not (0 <= x < W and 0 <= y < H):
                continue
            # lit from the left, darker round the far side
            t = (dx + 1) / 2
            col = mix(CREAM, ORANGE, t) if near else mix(AMBER, ORANGE_DARK, 0.35 + 0.5 * t)
            c.px[y][x] = col

    draw_ring(False)
    # the letters' shadow, two pixels down and right
    for y in range(wh):
        for x in range(ww):
            if mask[y][x]:
                c.set(ox + x + 2, oy + y + 2, SHADOW)
    # outline one pixel round the letters
    for y in range(-1, wh + 1):
        for x in range(-1, ww + 1):
            if 0 <= y < wh and 0 <= x < ww and mask[y][x]:
                continue
            near = any(0 <= y + j < wh and 0 <= x + i < ww and mask[y + j][x + i]
                       for j in (-1, 0, 1) for i in (-1, 0, 1))
            if near:
                c.set(ox + x, oy + y, INK)
    # the letters: ice at the top into teal at the bottom, a lit top edge
    # and a shaded bottom edge on every stroke
    for y in range(wh):
        for x in range(ww):
            if not mask[y][x]:
                continue
            t = y / float(wh - 1)
            col = mix(ICE, TEAL_LIGHT, t * 1.6) if t < 0.6 else mix(TEAL_LIGHT, TEAL, (t - 0.6) / 0.4)
            if y == 0 or not mask[y - 1][x]:
                col = mix(col, (255, 255, 255, 255), 0.6)
            elif y == wh - 1 or not mask[y + 1][x]:
                col = mix(col, TEAL_DARK, 0.6)
            elif x == ww - 1 or not mask[y][x + 1]:
                col = mix(col, TEAL_DARK, 0.3)
            c.px[oy + y][ox + x] = col
    draw_ring(True)
    # a glint where the near ring passes the lit side
    for x, y in ((int(W * 0.2), int(oy + wh * 0.62 + 9)), (int(W * 0.2) + 1, int(oy + wh * 0.62 + 9))):
        c.set(x, y, (255, 255, 255, 255))
    return c


def station():
    """Face on: the hull ring with its windows, four spokes and the hub.
    Drawn upright; the game turns it."""
    from make_art import Canvas
    S = 128
    c = Canvas(S, S)
    cx = cy = S / 2.0
    r_out, r_in = 60.0, 47.0
    for y in range(S):
        for x in range(S):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            light = -0.7 * dx / max(d, 1) - 0.7 * dy / max(d, 1)  # from the upper left
            if r_in <= d <= r_out:
                u = (d - r_in) / (r_out - r_in)
                col = HULL if 0.2 < u < 0.8 else HULL_SHADE
                if u > 0.9 or u < 0.08:
                    col = HULL_DARK
                if light > 0.35 and 0.2 < u < 0.8:
                    col = HULL_LIGHT
                elif light < -0.45 and 0.2 < u < 0.8:
                    col = HULL_SHADE
                # plates: a seam every twelfth of the ring
                seg = (a / (2 * math.pi) * 24) % 1
                if seg < 0.06 and 0.1 < u < 0.9:
                    col = HULL_DARK
                # a row of lit windows round the middle of the ring
                if 0.42 < u < 0.62 and 0.3 < seg < 0.7 and int(seg * 10) % 2 == 0:
                    col = WINDOW
                c.px[y][x] = col
            elif d < r_in:
                # four spokes, two pixels either side of their axis
                for k in range(4):
                    ang = k * math.pi / 2 + math.pi / 4
                    along = dx * math.cos(ang) + dy * math.sin(ang)
                    across = -dx * math.sin(ang) + dy * math.cos(ang)
                    if along > 0 and abs(across) < 3.2:
                        c.px[y][x] = HULL_SHADE if across > 0.8 else (HULL if across > -1.5 else HULL_LIGHT)
                if d < 15:
                    u = d / 15.0
                    col = HULL_LIGHT if light > 0.2 and u < 0.8 else HULL
                    if u > 0.82:
                        col = HULL_DARK
                    if d < 5:
                        col = mix(WINDOW, ORANGE, d / 5.0)
                    c.px[y][x] = col
    # red warning lamps at the ends of the spokes on the ring's inside
    for k in range(4):
        ang = k * math.pi / 2 + math.pi / 4
        lx, ly = cx + math.cos(ang) * (r_in - 2), cy + math.sin(ang) * (r_in - 2)
        c.disc(lx, ly, 1.6, (240, 70, 64, 255))
    return c


def planet():
    from make_art import Canvas
    S = 256
    c = Canvas(S, S)
    cx = cy = S / 2.0
    r = 118.0
    for y in range(S):
        for x in range(S):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            d2 = dx * dx + dy * dy
            if d2 > 1.0:
                if d2 < 1.16:  # the thin glow of its air
                    glow = (1.16 - d2) / 0.16
                    c.px[y][x] = (120, 190, 255, int(110 * glow * glow))
                continue
            dz = math.sqrt(1 - d2)
            light = max(0.0, -0.55 * dx - 0.5 * dy + 0.67 * dz)
            # bands of cloud and sea, bent with the sphere
            lat = math.asin(max(-1.0, min(1.0, dy)))
            lon = dx / max(0.05, math.sqrt(max(0.0, 1 - dy * dy)))
            band = math.sin(lat * 7 + math.sin(lon * 3.1) * 0.8)
            land = math.sin(lon * 4.3 + lat * 2.2) * math.cos(lat * 3.3 - lon) > 0.25
            base = (64, 150, 120, 255) if land else (40, 92, 168, 255)
            if band > 0.75:
                base = (214, 228, 240, 255)
            shade = min(1.0, 0.08 + light * 1.05)
            level = int(shade * 5 + ((x + y) % 2) * 0.5) / 5.0
            night = (6, 10, 30, 255)
            col = mix(night, base, level)
            if light > 0.85 and level >= 1.0:
                col = mix(col, (255, 255, 255, 255), 0.2)
            c.px[y][x] = col
    return c


def scene_textures():
    return [("logo", logo()), ("station", station()), ("planet", planet())]
