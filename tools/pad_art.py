# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pad pictures for prompts and room texts. Imported by make_art.py, which
writes them.

  pad_<kind>_<south|east|west|north>  a face button as pads of that kind
      mark it: xbox letters A B X Y, playstation shapes (cross, circle,
      square, triangle), nintendo letters by position (B A Y X), other
      pads the four positions with the one meant lit
  pad_button       a blank rounded button; the game writes its name on it
                   (LB, R1, +, Start ...)
  pad_stick_left   the left and right sticks, seen from above
  pad_stick_right
"""

KINDS = ["xbox", "playstation", "nintendo", "other"]
FACES = ["south", "east", "west", "north"]

BODY = (34, 38, 56, 255)
BODY_LIGHT = (70, 78, 104, 255)
BODY_DARK = (18, 20, 32, 255)
INK = (14, 18, 36, 255)
FACE_LIGHT = (236, 240, 246, 255)
FACE_SHADE = (150, 158, 178, 255)
XBOX = {"south": (96, 208, 90, 255), "east": (232, 72, 64, 255), "west": (72, 140, 240, 255),
        "north": (246, 200, 60, 255)}
PLAYSTATION = {"south": (120, 170, 246, 255), "east": (236, 86, 96, 255), "west": (232, 132, 204, 255),
               "north": (76, 206, 168, 255)}
NINTENDO_INK = (226, 230, 238, 255)

LETTERS = {
    "A": [".ooo.", "o...o", "o...o", "ooooo", "o...o", "o...o"],
    "B": ["oooo.", "o...o", "oooo.", "o...o", "o...o", "oooo."],
    "X": ["o...o", ".o.o.", "..o..", "..o..", ".o.o.", "o...o"],
    "Y": ["o...o", ".o.o.", "..o..", "..o..", "..o..", "..o.."],
    "L": ["o....", "o....", "o....", "o....", "o....", "ooooo"],
    "R": ["oooo.", "o...o", "oooo.", "o.o..", "o..o.", "o...o"],
}
XBOX_LETTERS = {"south": "A", "east": "B", "west": "X", "north": "Y"}
NINTENDO_LETTERS = {"south": "B", "east": "A", "west": "Y", "north": "X"}


def round_button():
    from make_art import Canvas
    c = Canvas(16, 16)
    c.disc(8, 8.5, 7.0, BODY_DARK)   # its side, below
    c.disc(8, 7.5, 7.0, BODY)
    c.ring(8, 7.5, 5.6, 7.0, BODY_LIGHT)
    c.disc(8, 7.5, 5.6, BODY)
    return c


def letter(c, name, colour):
    c.pixmap(6, 5, LETTERS[name], {"o": colour})


def face(kind, position):
    c = round_button()
    if kind == "xbox":
        letter(c, XBOX_LETTERS[position], XBOX[position])
    elif kind == "nintendo":
        letter(c, NINTENDO_LETTERS[position], NINTENDO_INK)
    elif kind == "playstation":
        col = PLAYSTATION[position]
        if position == "south":      # cross
            c.line(5, 4, 10, 9, col)
            c.line(6, 4, 11, 9, col)
            c.line(10, 4, 5, 9, col)
            c.line(11, 4, 6, 9, col)
        elif position == "east":     # circle
            c.ring(8, 7, 2.4, 3.6, col)
        elif position == "west":     # square
            c.frame(4, 3, 11, 10, col)
            c.frame(5, 4, 10, 9, col)
        else:                        # triangle
            c.line(8, 3, 4, 10, col)
            c.line(8, 3, 12, 10, col)
            c.line(4, 10, 12, 10, col)
            c.line(8, 4, 5, 10, col)
            c.line(8, 4, 11, 10, col)
    else:
        # Four small buttons in a diamond; the one meant is lit.
        spots = {"north": (8, 4), "west": (4.5, 7.5), "east": (11.5, 7.5), "south": (8, 11)}
        for name, (x, y) in spots.items():
            if name == position:
                c.disc(x, y, 2.2, FACE_LIGHT)
            else:
                c.disc(x, y, 1.6, BODY_LIGHT)
    c.outline(INK)
    return c


def blank_button():
    # A light rounded button, wider than tall in spirit: the game stretches
    # it for a long name, like a key cap.
    from make_art import layered
    c = layered([(2, 3, 13, 13, FACE_SHADE), (1, 4, 14, 12, FACE_SHADE), (2, 2, 13, 11, FACE_LIGHT),
                 (1, 3, 14, 10, FACE_LIGHT)])
    c.outline(INK)
    return c


def stick(side):
    c = round_button()
    c.disc(8, 7.5, 4.4, BODY_LIGHT)
    c.disc(8, 7.5, 3.4, BODY)
    letter(c, side, FACE_LIGHT)
    c.outline(INK)
    return c


def pad_textures():
    out = []
    for kind in KINDS:
        for position in FACES:
            out.append(("pad_%s_%s" % (kind, position), face(kind, position)))
    out.append(("pad_button", blank_button()))
    out.append(("pad_stick_left", stick("L")))
    out.append(("pad_stick_right", stick("R")))
    return out
