#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws every picture the game uses and writes them as RGBA PNG files.

Run from anywhere: `python3 tools/make_art.py`. Everything is drawn here from
rectangles, circles and small hand-made pixel maps; nothing is read from disk,
so the output is the same on every run. It also writes assets/textures.txt.
"""

import math
import os
import struct
import zlib

from gen_random import Rng
import pad_art
import scene_art
import zone_art

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ASSETS, "art")

# ---------------------------------------------------------------- palette
# Deep blues and teals for the station; warm colours mark what can be used.
CLEAR = (0, 0, 0, 0)
INK = (14, 18, 36, 255)          # outlines
NAVY = (18, 26, 52, 255)
DEEP = (26, 38, 72, 255)
STEEL = (40, 60, 100, 255)
STEEL_LIGHT = (62, 90, 138, 255)
TEAL_DARK = (22, 84, 100, 255)
TEAL = (40, 130, 146, 255)
TEAL_LIGHT = (96, 186, 196, 255)
ICE = (178, 232, 238, 255)
WHITE = (236, 244, 250, 255)
SUIT_SHADE = (168, 182, 208, 255)
GREY = (108, 118, 140, 255)
GREY_DARK = (66, 72, 94, 255)
GREY_LIGHT = (166, 176, 196, 255)
AMBER = (255, 196, 72, 255)
ORANGE = (242, 140, 48, 255)
ORANGE_DARK = (176, 84, 30, 255)
CREAM = (255, 236, 176, 255)
RED = (222, 58, 62, 255)
RED_DARK = (128, 26, 42, 255)
MAGENTA = (228, 80, 180, 255)
MAGENTA_LIGHT = (255, 170, 226, 255)
GREEN = (92, 232, 140, 255)
GREEN_DARK = (26, 110, 70, 255)
SCREEN = (8, 26, 20, 255)
GOLD = (246, 202, 84, 255)
GOLD_DARK = (170, 120, 40, 255)
BROWN = (132, 84, 48, 255)
BROWN_DARK = (84, 50, 30, 255)


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def mix(c1, c2, t):
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(4))


# ---------------------------------------------------------------- canvas
class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return CLEAR

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            if c[3] == 255 or c[3] == 0:
                self.px[y][x] = c
            else:
                # Blend over what is there, so translucent strokes read well.
                d = self.px[y][x]
                a = c[3] / 255.0
                da = d[3] / 255.0
                oa = a + da * (1 - a)
                if oa <= 0:
                    self.px[y][x] = CLEAR
                    return
                rgb = [int(round((c[i] * a + d[i] * da * (1 - a)) / oa)) for i in range(3)]
                self.px[y][x] = (rgb[0], rgb[1], rgb[2], int(round(oa * 255)))

    def rect(self, x0, y0, x1, y1, c):
        """Fills the inclusive rectangle."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(self.h):
            for x in range(self.w):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.set(x, y, c)

    def ring(self, cx, cy, r0, r1, c):
        for y in range(self.h):
            for x in range(self.w):
                d2 = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if r0 * r0 <= d2 <= r1 * r1:
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def pixmap(self, x0, y0, rows, colours):
        """Paints a hand-drawn map; '.' is left untouched."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch != ".":
                    self.set(x0 + i, y0 + j, colours[ch])

    def outline(self, c=INK, diagonal=False):
        """Rings every opaque shape with a one-pixel line, for crisp silhouettes."""
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x][3] != 0:
                    continue
                near = [(1, 0), (-1, 0), (0, 1), (0, -1)]
                if diagonal:
                    near += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
                if any(self.get(x + dx, y + dy)[3] >= 128 and self.get(x + dx, y + dy) != c
                       for dx, dy in near):
                    marks.append((x, y))
        for x, y in marks:
            self.px[y][x] = c

    def blit(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y][x]
                if c[3]:
                    self.set(x0 + x, y0 + y, c)

    def mirrored(self):
        m = Canvas(self.w, self.h)
        for y in range(self.h):
            m.px[y] = list(reversed(self.px[y]))
        return m

    def rotated_cw(self):
        m = Canvas(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                m.px[x][self.h - 1 - y] = self.px[y][x]
        return m

    def scaled(self, k):
        m = Canvas(self.w * k, self.h * k)
        for y in range(m.h):
            for x in range(m.w):
                m.px[y][x] = self.px[y // k][x // k]
        return m

    def save(self, path):
        raw = bytearray()
        for row in self.px:
            raw.append(0)
            for c in row:
                raw.extend(bytes(c))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)




# ---------------------------------------------------------------- cells
def make_space():
    return Canvas(16, 16)


def make_wall():
    # Background hull panel: dark, so everything in front of it reads.
    panel = mix(NAVY, DEEP, 0.6)
    c = Canvas(16, 16, NAVY)
    c.rect(1, 1, 14, 14, panel)
    c.rect(1, 1, 14, 1, mix(panel, STEEL, 0.4))
    c.rect(1, 1, 1, 14, mix(panel, STEEL, 0.25))
    c.rect(1, 14, 14, 14, mix(NAVY, DEEP, 0.5))
    c.rect(3, 7, 12, 8, mix(NAVY, DEEP, 0.4))      # seam across the panel
    for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
        c.set(x, y, mix(panel, STEEL_LIGHT, 0.4))  # rivets
    return c


def make_block():
    # Solid deck plate: lighter, bevelled, with a teal guide stripe on top.
    c = Canvas(16, 16, STEEL)
    c.rect(0, 0, 15, 0, STEEL_LIGHT)
    c.rect(0, 0, 0, 15, mix(STEEL, STEEL_LIGHT, 0.5))
    c.rect(0, 15, 15, 15, DEEP)
    c.rect(15, 0, 15, 15, mix(DEEP, STEEL, 0.5))
    c.rect(1, 2, 14, 3, TEAL)
    c.rect(1, 2, 14, 2, TEAL_LIGHT)
    c.rect(2, 6, 13, 13, mix(STEEL, DEEP, 0.3))
    c.frame(2, 6, 13, 13, mix(STEEL, STEEL_LIGHT, 0.4))
    c.line(3, 12, 7, 8, mix(STEEL, DEEP, 0.6))
    c.line(8, 12, 12, 8, mix(STEEL, DEEP, 0.6))
    for x, y in ((2, 5), (13, 5)):
        c.set(x, y, GREY_LIGHT)
    return c


# ---------------------------------------------------------------- interface
def make_outline():
    c = Canvas(16, 16)
    col = AMBER
    c.frame(0, 0, 15, 15, with_alpha(col, 150))
    for (x, y, dx, dy) in ((0, 0, 1, 1), (15, 0, -1, 1), (0, 15, 1, -1), (15, 15, -1, -1)):
        for k in range(4):
            c.set(x + dx * k, y, col)
            c.set(x, y + dy * k, col)
            c.set(x + dx * k, y + dy, col)
            c.set(x + dx, y + dy * k, col)
    return c


def make_stars():
    c = Canvas(32, 32)
    # a small white star with a faint cross
    c.set(7, 7, WHITE)
    for d in (-1, 1):
        c.set(7 + d, 7, with_alpha(ICE, 110))
        c.set(7, 7 + d, with_alpha(ICE, 110))
    # a bright four-point twinkle
    cx, cy = 24, 8
    c.rect(cx - 1, cy - 1, cx, cy, WHITE)
    for k, a in ((2, 150), (3, 70)):
        c.set(cx - 1 - k + 1 - 1, cy, with_alpha(ICE, a))
        c.set(cx + k, cy - 1, with_alpha(ICE, a))
        c.set(cx - 1, cy - 1 - k, with_alpha(ICE, a))
        c.set(cx, cy + k, with_alpha(ICE, a))
    # a pair of faint stars
    c.set(4, 20, with_alpha(ICE, 200))
    c.set(11, 27, with_alpha(TEAL_LIGHT, 230))
    c.set(12, 27, with_alpha(TEAL_LIGHT, 90))
    # a faint warm star: a few of them colour the sky without crowding it
    c.set(24, 24, with_alpha(CREAM, 220))
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        c.set(24 + dx, 24 + dy, with_alpha(AMBER, 60))
    return c


def make_terminal():
    c = Canvas(256, 128)
    w, h = 240, 96
    bezel = mix(DEEP, STEEL, 0.5)
    c.rect(2, 0, w - 3, h - 1, bezel)
    c.rect(0, 2, w - 1, h - 3, bezel)
    c.rect(1, 1, w - 2, h - 2, bezel)
    c.frame(2, 1, w - 3, 1, STEEL_LIGHT)
    c.rect(3, 1, w - 4, 1, STEEL_LIGHT)
    c.rect(1, 3, 1, h - 4, mix(bezel, STEEL_LIGHT, 0.5))
    c.rect(3, h - 2, w - 4, h - 2, NAVY)
    c.rect(w - 2, 3, w - 2, h - 4, NAVY)
    # the screen, slightly see-through so the station shows behind it
    x0, y0, x1, y1 = 8, 8, w - 9, h - 11
    c.rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, INK)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            ex = min(x - x0, x1 - x) / 18.0
            ey = min(y - y0, y1 - y) / 12.0
            glow = min(1.0, min(ex, ey))
            base = mix(SCREEN, (20, 60, 40, 255), 0.5 * glow)
            if y % 2 == 0:
                base = mix(base, (0, 0, 0, 255), 0.25)
            c.px[y][x] = with_alpha(base, 236)
    # status strip below the screen: a warm light and a label of dashes
    c.rect(12, h - 8, 15, h - 6, ORANGE)
    c.set(12, h - 8, AMBER)
    c.rect(19, h - 8, 22, h - 6, GREEN_DARK)
    for k in range(8):
        c.rect(w - 70 + k * 7, h - 7, w - 66 + k * 7, h - 7, GREY)
    for x, y in ((4, 4), (w - 5, 4), (4, h - 5), (w - 5, h - 5)):
        c.set(x, y, GREY_LIGHT)
    return c


def make_disk_small(filled):
    c = Canvas(16, 16)
    if filled:
        c.disc(8, 8, 6.5, GOLD)
        c.ring(8, 8, 4.2, 5.2, CREAM)
        c.disc(8, 8, 2.0, GOLD_DARK)
        c.disc(8, 8, 1.0, CLEAR)
        c.set(5, 4, WHITE)
        c.outline(INK)
    else:
        c.ring(8, 8, 5.6, 6.6, with_alpha(ICE, 170))
        c.ring(8, 8, 1.2, 2.1, with_alpha(ICE, 120))
    return c


def layered(rects, w=16, h=16):
    # A picture of filled rectangles (x0, y0, x1, y1, colour), each drawn
    # over the ones before: key caps and pad buttons.
    c = Canvas(w, h)
    for x0, y0, x1, y1, colour in rects:
        c.rect(x0, y0, x1, y1, colour)
    return c


# A key cap's side, its rim and its face.
KEY_CAP = [(2, 2, 13, 14, GREY_DARK), (3, 1, 12, 1, GREY_DARK), (2, 1, 13, 12, GREY_LIGHT), (3, 2, 12, 11, WHITE)]


def make_key_cap():
    # A blank key cap: the game writes the key's name on it.
    c = layered(KEY_CAP)
    c.outline(INK)
    return c


def make_action_button():
    # A key cap with the letter E: the use key.
    c = layered(KEY_CAP)
    c.pixmap(5, 3, [
        "oooooo",
        "oo....",
        "ooooo.",
        "oo....",
        "oo....",
        "oooooo",
        "......",
    ], {"o": ORANGE_DARK})
    c.outline(INK)
    return c


def make_dot(size):
    c = Canvas(size, size)
    r = size / 2.0
    c.disc(r, r, r, with_alpha(AMBER, 200))
    c.disc(r, r, r - 1.0, CREAM)
    return c


# ---------------------------------------------------------------- triggers
def make_lever(right, gate):
    c = Canvas(16, 16)
    # base plate on the floor
    base = TEAL_DARK if not gate else mix(STEEL, GREY_DARK, 0.3)
    c.rect(3, 12, 12, 15, base)
    c.rect(3, 12, 12, 12, TEAL if not gate else GREY)
    c.rect(6, 11, 9, 12, GREY_DARK)
    # the handle, tilted to one side
    knob = ORANGE if not gate else (GREEN if right else RED)
    if right:
        c.line(8, 11, 12, 4, GREY_LIGHT)
        c.line(7, 11, 11, 4, GREY)
        c.disc(12.0, 4.0, 2.2, knob)
        c.set(11, 3, CREAM)
    else:
        c.line(7, 11, 3, 4, GREY_LIGHT)
        c.line(8, 11, 4, 4, GREY)
        c.disc(4.0, 4.0, 2.2, knob)
        c.set(3, 3, CREAM)
    if gate:
        # small lamp on the plate showing the gates' state
        c.rect(4, 13, 5, 14, GREEN if right else RED)
        c.rect(10, 13, 11, 14, GREEN_DARK if right else RED_DARK)
    else:
        # a spin arrow on the plate
        c.line(9, 14, 11, 14, AMBER)
        c.set(10, 13, AMBER)
    c.outline(INK)
    return c


def make_computer():
    c = Canvas(16, 16)
    c.rect(2, 2, 13, 11, GREY)
    c.rect(2, 2, 13, 2, GREY_LIGHT)
    c.rect(3, 3, 12, 10, SCREEN)
    for y, n in ((4, 6), (6, 8), (8, 4)):
        c.rect(4, y, 3 + n, y, GREEN)
    c.set(11, 8, CREAM)
    c.rect(6, 12, 9, 13, GREY_DARK)
    c.rect(4, 14, 11, 15, GREY)
    c.set(11, 14, ORANGE)
    c.outline(INK)
    return c


def npc_frame(step, blink=False):
    # A small maintenance droid with a screen face, 16x16.
    c = Canvas(16, 16)
    c.rect(4, 3, 11, 10, TEAL)
    c.rect(4, 3, 11, 3, TEAL_LIGHT)
    c.rect(4, 3, 4, 10, TEAL_LIGHT)
    c.rect(5, 5, 10, 8, SCREEN)
    if blink:
        c.rect(6, 7, 7, 7, GREEN)
        c.rect(8, 7, 9, 7, GREEN)
    else:
        c.rect(6, 6, 6, 7, GREEN)
        c.rect(9, 6, 9, 7, GREEN)
    c.set(8, 1, AMBER)
    c.rect(8, 2, 8, 2, GREY_LIGHT)
    c.rect(3, 6, 3, 9, GREY)
    c.rect(12, 6, 12, 9, GREY)
    c.rect(5, 11, 10, 11, GREY_DARK)
    offsets = {0: (0, 0), 1: (-1, 1), 2: (1, -1)}[step]
    c.rect(5 + offsets[0], 12, 6 + offsets[0], 14, GREY)
    c.rect(9 + offsets[1], 12, 10 + offsets[1], 14, GREY)
    c.outline(INK)
    return c


def make_npc():
    sheet = Canvas(32, 32)
    sheet.blit(npc_frame(0), 0, 0)
    sheet.blit(npc_frame(2), 16, 0)
    sheet.blit(npc_frame(1), 0, 16)
    sheet.blit(npc_frame(0, blink=True), 16, 16)
    return sheet


def enemy_frame(phase):
    # A spiny red crawler: warm and angry, unlike anything friendly.
    c = Canvas(16, 16)
    c.ellipse(8, 9.5, 6, 4.5, RED)
    c.ellipse(8, 8.5, 4.5, 2.5, mix(RED, ORANGE, 0.4))
    for x in (3, 6, 9, 12):
        up = 3 if (x // 3 + phase) % 2 == 0 else 4
        c.line(x, 6, x + (1 if phase else 0), up, RED_DARK)
    c.rect(9, 8, 11, 9, CREAM)
    c.set(10, 8, INK)
    c.set(11, 9, INK)
    legs = (3, 6, 10, 13) if phase == 0 else (4, 7, 9, 12)
    for x in legs:
        c.rect(x, 13, x, 14, RED_DARK)
    c.outline(INK)
    return c


def make_enemy():
    sheet = Canvas(32, 32)
    sheet.blit(enemy_frame(0), 0, 0)
    sheet.blit(enemy_frame(0), 16, 0)
    sheet.blit(enemy_frame(1), 0, 16)
    sheet.blit(enemy_frame(1), 16, 16)
    return sheet


# ---------------------------------------------------------------- player
def helmet(dy=0, back=False, hands=None):
    """Upper body frame, 16x16: the helmet sits on the lower half, above the box."""
    c = Canvas(16, 16)
    c.rect(8, 4 + dy, 8, 5 + dy, GREY_LIGHT)
    c.set(8, 3 + dy, ORANGE)
    c.ellipse(8, 11 + dy, 4.6, 4.2, WHITE)
    c.rect(4, 12 + dy, 5, 14 + dy, SUIT_SHADE)
    if back:
        c.rect(6, 9 + dy, 10, 13 + dy, SUIT_SHADE)
        c.rect(7, 10 + dy, 9, 11 + dy, GREY)
    else:
        c.rect(8, 9 + dy, 12, 12 + dy, ORANGE)
        c.rect(9, 9 + dy, 12, 9 + dy, AMBER)
        c.set(11, 10 + dy, CREAM)
    if hands:
        # gloves on the rungs above the head
        for hx, hy in hands:
            c.rect(hx, hy, hx + 1, hy + 1, GREY_DARK)
            c.rect(hx, hy + 2, hx + 1, 15, WHITE)
    c.outline(INK)
    return c


def lower_body(legs, back=False, arm="side", tuck=0):
    """Lower body frame, 16x24: torso, arms and legs inside the 1x1.5 box.

    legs: two (top_x, foot_x, foot_y) tuples, back leg first.
    """
    c = Canvas(16, 24)
    for (top_x, foot_x, foot_y) in legs:
        shade = SUIT_SHADE if (top_x, foot_x, foot_y) == legs[0] else WHITE
        knee_y = 15 - tuck
        c.rect(top_x, 11, top_x + 2, knee_y, shade)
        # shin from the knee to the boot, leaning toward the foot
        steps = max(1, foot_y - 2 - knee_y)
        for k in range(steps + 1):
            x = top_x + int(round((foot_x - top_x) * k / steps))
            c.rect(x, knee_y + k, x + 2, knee_y + k, shade)
        c.rect(foot_x, foot_y - 2, foot_x + 2, foot_y, GREY_DARK)
        if not back:
            c.set(foot_x + 3, foot_y, GREY_DARK)
    if back:
        c.rect(4, 1, 11, 10, WHITE)
        c.rect(5, 2, 10, 8, GREY)
        c.rect(6, 3, 9, 4, ORANGE)
        c.rect(4, 10, 11, 10, STEEL_LIGHT)
    else:
        c.rect(2, 2, 3, 9, GREY)                 # oxygen pack behind
        c.set(2, 2, GREY_LIGHT)
        c.rect(4, 1, 10, 10, WHITE)
        c.rect(10, 2, 10, 9, SUIT_SHADE)
        c.rect(5, 3, 6, 4, STEEL_LIGHT)          # suit badge
        c.set(7, 3, ORANGE)
        c.rect(4, 10, 10, 10, STEEL_LIGHT)       # belt
        if arm == "side":
            c.rect(8, 3, 9, 8, SUIT_SHADE)
            c.rect(8, 9, 9, 9, GREY_DARK)
        elif arm == "forward":
            c.rect(8, 4, 11, 5, SUIT_SHADE)
            c.rect(12, 4, 12, 5, GREY_DARK)
        elif arm == "up":
            c.rect(9, 0, 10, 4, SUIT_SHADE)
            c.rect(9, 0, 10, 0, GREY_DARK)
    c.outline(INK)
    return c


def make_player():
    sheet = Canvas(128, 64)
    stand = [(4, 4, 22), (8, 8, 22)]
    walk_a = [(4, 2, 22), (8, 10, 22)]
    walk_b = [(4, 5, 22), (8, 7, 22)]
    # lower body on the ground: frames (0,0) (1,0) (2,0)
    sheet.blit(lower_body(stand), 0, 0)
    sheet.blit(lower_body(walk_a, arm="forward"), 16, 0)
    sheet.blit(lower_body(walk_b), 32, 0)
    # upper body on the ground: (3,0) and a breath lower at (3,1)
    sheet.blit(helmet(0), 48, 0)
    sheet.blit(helmet(1), 48, 16)
    # ladder legs (4,0) (5,0), seen from behind
    sheet.blit(lower_body([(4, 4, 22), (8, 8, 19)], back=True), 64, 0)
    sheet.blit(lower_body([(4, 4, 19), (8, 8, 22)], back=True), 80, 0)
    # ladder upper body (4,2) (5,2): hands reach up in turn
    sheet.blit(helmet(0, back=True, hands=[(2, 6), (12, 10)]), 64, 32)
    sheet.blit(helmet(0, back=True, hands=[(2, 10), (12, 6)]), 80, 32)
    # in the air: legs tucked and kicking (0,2) (1,2) (2,2); upper body (3,2)
    sheet.blit(lower_body([(4, 3, 20), (8, 9, 20)], arm="up", tuck=2), 0, 32)
    sheet.blit(lower_body([(4, 2, 21), (8, 10, 19)], arm="up", tuck=2), 16, 32)
    sheet.blit(lower_body([(4, 5, 19), (8, 8, 21)], arm="up", tuck=2), 32, 32)
    sheet.blit(helmet(-1), 48, 32)
    return sheet


# ---------------------------------------------------------------- gates
def make_gate(closed):
    # Upright shutter tile; lying gates are drawn turned by the game. Closed,
    # it is a solid plate with upright grooves and a hazard band: nothing in
    # it reads as the rungs of a ladder.
    c = Canvas(16, 16)
    if closed:
        c.rect(1, 0, 14, 15, STEEL)
        c.rect(2, 0, 13, 15, STEEL_LIGHT)
        for x in (4, 7, 10):
            c.rect(x, 0, x, 15, STEEL)
            c.rect(x + 1, 0, x + 1, 15, mix(STEEL_LIGHT, ICE, 0.35))
        for x in range(1, 15):
            for y in range(6, 10):
                c.set(x, y, AMBER if (x + y) % 4 < 2 else INK)
        c.rect(0, 0, 0, 15, GREY_DARK)
        c.rect(15, 0, 15, 15, GREY_DARK)
    else:
        c.rect(1, 0, 2, 15, with_alpha(STEEL_LIGHT, 200))
        c.rect(13, 0, 14, 15, with_alpha(STEEL_LIGHT, 200))
        c.rect(2, 0, 2, 15, with_alpha(ORANGE, 150))
        c.rect(13, 0, 13, 15, with_alpha(ORANGE, 150))
        for y in range(2, 16, 4):
            c.set(7, y, with_alpha(ICE, 60))
            c.set(8, y + 2, with_alpha(ICE, 60))
    return c


def make_disk_gate_closed():
    # Golden shutter with a light face: the gate's number is drawn on it in black.
    c = Canvas(16, 16)
    c.rect(1, 0, 14, 15, GOLD_DARK)
    c.rect(2, 0, 13, 15, GOLD)
    c.rect(4, 3, 11, 12, CREAM)
    c.frame(4, 3, 11, 12, mix(GOLD, CREAM, 0.5))
    c.rect(1, 0, 1, 15, ORANGE_DARK)
    c.rect(14, 0, 14, 15, ORANGE_DARK)
    return c


def make_laserdisk_gate(closed):
    # Closed: a solid curtain of light between the posts, beams running up
    # and down, so it never reads as a ladder's rungs. Open: the bare posts.
    c = Canvas(16, 16)
    c.rect(0, 0, 2, 15, GREY_DARK)
    c.rect(13, 0, 15, 15, GREY_DARK)
    c.rect(1, 0, 1, 15, GREY)
    c.rect(14, 0, 14, 15, GREY)
    for y in (2, 7, 12):
        c.rect(2, y, 2, y + 1, MAGENTA if closed else RED_DARK)
        c.rect(13, y, 13, y + 1, MAGENTA if closed else RED_DARK)
    if closed:
        c.rect(3, 0, 12, 15, with_alpha(MAGENTA, 150))
        for x in (4, 7, 10):
            c.rect(x, 0, x + 1, 15, with_alpha(MAGENTA_LIGHT, 235))
        for y in range(0, 16, 3):
            c.set(5 + (y % 2) * 3, y, with_alpha(CREAM, 200))
    return c


# ---------------------------------------------------------------- collectibles
def glints(c, col):
    # Tiny sparkles in the four corners: these 4x4 pieces also serve as sparks.
    for (x, y) in ((1, 1), (14, 1), (1, 14), (14, 14)):
        c.set(x, y, col)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            c.set(x + dx, y + dy, with_alpha(col, 120))


def make_disk():
    c = Canvas(16, 16)
    c.disc(8, 8, 6.2, GOLD)
    c.ring(8, 8, 3.6, 5.0, CREAM)
    c.ring(8, 8, 5.0, 6.2, mix(GOLD, ORANGE, 0.35))
    c.disc(8, 8, 2.2, TEAL)
    c.disc(8, 8, 1.1, NAVY)
    c.set(5, 4, WHITE)
    c.set(4, 5, WHITE)
    c.outline(INK)
    glints(c, CREAM)
    return c


def make_disk_collected():
    # The empty mount a taken disk leaves behind.
    c = Canvas(16, 16)
    c.ring(8, 8, 5.5, 6.5, with_alpha(GREY, 200))
    c.disc(8, 8, 1.6, with_alpha(GREY_DARK, 220))
    c.rect(7, 13, 8, 15, with_alpha(GREY, 200))
    return c


def make_laserdisk():
    c = Canvas(16, 16)
    c.disc(8, 8, 5.2, MAGENTA)
    c.ring(8, 8, 2.6, 3.8, MAGENTA_LIGHT)
    c.disc(8, 8, 1.4, NAVY)
    c.set(6, 5, WHITE)
    c.outline(INK)
    glints(c, MAGENTA_LIGHT)
    return c


# ---------------------------------------------------------------- shooters
def make_cannon(left):
    c = Canvas(16, 16)
    c.rect(2, 11, 13, 15, GREY_DARK)
    c.rect(2, 11, 13, 11, GREY)
    c.disc(8, 10, 3.6, GREY)
    # barrel pointing up and to the right (rockets leave upward)
    for k in range(6):
        c.rect(8 + k, 9 - k, 9 + k, 10 - k, STEEL_LIGHT)
    c.rect(12, 4, 14, 5, RED)
    c.set(13, 4, ORANGE)
    c.rect(4, 13, 5, 14, AMBER)
    c.outline(INK)
    return c.mirrored() if left else c


def make_rocket():
    # Nearly the whole cell: a fat warm body, a white-hot nose and a flame,
    # so a rocket in flight is never missed.
    c = Canvas(16, 16)
    c.rect(3, 5, 11, 10, ORANGE)
    c.rect(3, 5, 11, 6, AMBER)
    c.rect(3, 10, 11, 10, ORANGE_DARK)
    c.rect(12, 6, 13, 9, RED)
    c.rect(14, 7, 14, 8, CREAM)
    c.rect(4, 3, 6, 4, RED)
    c.rect(4, 11, 6, 12, RED)
    c.rect(8, 7, 9, 8, RED_DARK)
    c.rect(1, 6, 2, 9, AMBER)
    c.rect(0, 7, 0, 8, CREAM)
    c.outline(INK)
    # smoke and embers in the corners, which become the rocket's sparks
    for (x, y, col) in ((1, 1, AMBER), (14, 1, ORANGE), (1, 14, GREY_LIGHT), (14, 14, AMBER)):
        c.set(x, y, col)
        c.set(x + 1, y, with_alpha(col, 110))
        c.set(x, y + 1, with_alpha(col, 110))
    return c


def make_bullet():
    c = Canvas(4, 4)
    c.disc(2, 2, 2, with_alpha(TEAL_LIGHT, 200))
    c.rect(1, 1, 2, 2, ICE)
    return c


# ---------------------------------------------------------------- scenery
def make_barrel():
    c = Canvas(16, 16)
    c.rect(3, 1, 12, 15, ORANGE)
    c.rect(3, 1, 4, 15, mix(ORANGE, AMBER, 0.6))
    c.rect(11, 1, 12, 15, ORANGE_DARK)
    for y in (3, 12):
        c.rect(3, y, 12, y, ORANGE_DARK)
    c.rect(6, 6, 9, 9, CREAM)
    c.line(6, 9, 9, 6, ORANGE_DARK)
    c.outline(INK)
    return c


def make_box():
    c = Canvas(16, 16)
    c.rect(1, 1, 14, 14, BROWN)
    c.frame(1, 1, 14, 14, BROWN_DARK)
    c.frame(2, 2, 13, 13, mix(BROWN, AMBER, 0.35))
    c.line(3, 3, 12, 12, mix(BROWN, AMBER, 0.35))
    c.line(3, 12, 12, 3, mix(BROWN, AMBER, 0.35))
    c.rect(6, 6, 9, 9, BROWN)
    c.outline(INK)
    return c


def make_spikes():
    # Hot red blades with white-hot points: warm and saturated against every
    # zone's walls, so they read as deadly at a glance.
    c = Canvas(16, 16)
    c.rect(0, 13, 15, 15, RED_DARK)
    c.rect(0, 13, 15, 13, mix(RED_DARK, RED, 0.5))
    for x in (0, 5, 10):
        for j in range(8):
            half = 0 if j < 2 else (1 if j < 4 else 2)
            c.rect(x + 2 - half, 5 + j, x + 2 + half, 5 + j, mix(RED, ORANGE, 0.35))
            c.set(x + 2 + half, 5 + j, RED)
            c.set(x + 2 - half, 5 + j, mix(ORANGE, AMBER, 0.5))
        c.set(x + 2, 5, WHITE)
        c.set(x + 2, 6, CREAM)
    c.outline(with_alpha(mix(INK, RED_DARK, 0.5), 255))
    return c


def make_ladder():
    c = Canvas(16, 16)
    c.rect(2, 0, 3, 15, GREY_LIGHT)
    c.rect(12, 0, 13, 15, GREY_LIGHT)
    c.rect(3, 0, 3, 15, GREY)
    c.rect(13, 0, 13, 15, GREY)
    for y in (2, 7, 12):
        c.rect(4, y, 11, y, AMBER)
        c.rect(4, y + 1, 11, y + 1, ORANGE_DARK)
    return c


def make_arrow_right():
    c = Canvas(16, 16)
    c.rect(1, 2, 14, 13, TEAL_DARK)
    c.frame(1, 2, 14, 13, TEAL_LIGHT)
    c.rect(3, 7, 8, 8, AMBER)
    for k in range(5):
        c.rect(9 + k, 3 + k + 1, 9 + k, 12 - k - 1, AMBER)
    c.outline(INK)
    return c


def make_checkpoint():
    # A beacon on the floor: dark on the left half of the sheet, lit (where a
    # death brings the player back) on the right. Cold when dark, so it never
    # reads as a hazard; a clear green when lit.
    c = Canvas(32, 16)
    for ox, lit in ((0, False), (16, True)):
        lamp = GREEN if lit else GREY_DARK
        c.rect(ox + 3, 13, ox + 12, 15, STEEL)
        c.rect(ox + 3, 13, ox + 12, 13, STEEL_LIGHT)
        c.rect(ox + 7, 6, ox + 8, 12, GREY_LIGHT if lit else GREY)
        c.disc(ox + 8, 5, 3.5, lamp)
        c.disc(ox + 8, 4.5, 1.6, mix(lamp, WHITE, 0.6 if lit else 0.25))
        if lit:
            for (x, y) in ((2, 4), (13, 4), (3, 1), (12, 1), (8, 0)):
                c.set(ox + x, y, with_alpha(GREEN, 150))
    c.outline(INK)
    return c


# ---------------------------------------------------------------- sparks
def spark_sheet(colours, seed):
    c = Canvas(16, 16)
    rng = Rng(seed)
    shapes = [
        [(1, 1), (2, 1), (1, 2), (2, 2)],
        [(1, 0), (1, 1), (1, 2), (0, 1), (2, 1)],
        [(1, 1), (2, 2)],
        [(2, 1), (1, 2), (2, 2)],
    ]
    for i in range(16):
        ox, oy = (i % 4) * 4, (i // 4) * 4
        shape = shapes[i % 4]
        col = colours[rng.next() % len(colours)]
        for (x, y) in shape:
            c.set(ox + x, oy + y, col)
        c.set(ox + 1, oy + 1, mix(col, WHITE, 0.5))
    return c


# ---------------------------------------------------------------- output
def textures():
    arrow_right = make_arrow_right()
    arrow_down = arrow_right.rotated_cw()
    arrow_left = arrow_down.rotated_cw()
    arrow_up = arrow_left.rotated_cw()
    return [
        ("space", make_space()),
        ("wall", make_wall()),
        ("block", make_block()),
        ("outline", make_outline()),
        ("stars", make_stars()),
        ("terminal", make_terminal()),
        ("disk_small", make_disk_small(True)),
        ("disk_small_outline", make_disk_small(False)),
        ("action_button", make_action_button()),
        ("key_cap", make_key_cap()),
        ("lever_left", make_lever(False, False)),
        ("lever_right", make_lever(True, False)),
        ("gate_lever_left", make_lever(False, True)),
        ("gate_lever_right", make_lever(True, True)),
        ("computer", make_computer()),
        ("npc", make_npc()),
        ("enemy", make_enemy()),
        ("player", make_player()),
        ("dot_4", make_dot(4)),
        ("dot_6", make_dot(8)),
        ("gate_open", make_gate(False)),
        ("gate_closed", make_gate(True)),
        ("disk_gate_closed", make_disk_gate_closed()),
        ("laserdisk_gate_open", make_laserdisk_gate(False)),
        ("laserdisk_gate_closed", make_laserdisk_gate(True)),
        ("disk", make_disk()),
        ("disk_collected", make_disk_collected()),
        ("laserdisk", make_laserdisk()),
        ("cannon", make_cannon(False)),
        ("cannon_left", make_cannon(True)),
        ("rocket", make_rocket()),
        ("bullet", make_bullet()),
        ("barrel", make_barrel()),
        ("box", make_box()),
        ("spikes", make_spikes()),
        ("ladder", make_ladder()),
        ("arrow_up", arrow_up),
        ("arrow_down", arrow_down),
        ("arrow_left", arrow_left),
        ("arrow_right", arrow_right),
        ("sparks", spark_sheet([CREAM, AMBER, WHITE, ICE, ORANGE], 11)),
        ("player_sparks", spark_sheet([WHITE, SUIT_SHADE, ORANGE, STEEL_LIGHT, GREY_LIGHT], 23)),
        ("glow", zone_art.glow()),
        ("checkpoint", make_checkpoint()),
    ] + zone_art.zone_textures() + scene_art.scene_textures() + pad_art.pad_textures()


def main():
    os.makedirs(ART, exist_ok=True)
    lines = ["# Texture database: name, then the PNG file (relative to assets/).",
             "# Written by tools/make_art.py; rerun it instead of editing by hand."]
    for name, canvas in textures():
        canvas.save(os.path.join(ART, name + ".png"))
        lines.append("%s art/%s.png" % (name, name))
    with open(os.path.join(ASSETS, "textures.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
