#!/usr/bin/env python3
"""Writes the station's first rooms into rooms/*.xml.

  python3 tools/make_rooms.py            # writes only rooms that have no file yet
  python3 tools/make_rooms.py --force    # rewrites them all

Once a room has been saved from the game's editor, its file is the truth and
this script leaves it alone unless --force is given. Each room is built from
a grid of wall cells with a block border, then floors, ledges and windows are
painted as rectangles and the entities are placed by cell.

The way round the station (doors named by side; every exit on one edge
arrives on the other edge, so the player keeps walking into the new room):
  room_start  in (start) ... east -> room_01   walk, jump
  room_01     west ... east (high) -> room_02   jumps bend with the spin
  room_02     west ... east (top)  -> room_03   a ladder
  room_03     west_low ... west (high) -> room_04   the lever; disk 1; the way turns back
  room_04     east ... west -> room_05          gate lever, gates, spikes
  room_05     east ... west -> room_06          disk 2; a disk gate at two
  room_06     east ... west -> room_07          crawlers; disk 3 over one of them
  room_07     east ... west -> room_08          a cannon; disk 4; a disk gate at four
  room_08     east ... west -> room_00          laserdisks and their gate, an NPC
  room_00     east ... west -> room_end_0       the humming hall, lever, disk 5
  room_end_0  east ... west -> room_end         the music starts; the hatch at five
  room_end    east ... open space               drift out to finish
"""

import os
import sys
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOMS = os.path.join(ROOT, "rooms")

DOOR_HEIGHT = 2


class Grid:
    def __init__(self, name, w, h, border=True):
        self.name, self.w, self.h = name, w, h
        self.cells = [["-"] * w for _ in range(h)]
        if border:
            self.fill(0, 0, w - 1, 0, "_")
            self.fill(0, h - 1, w - 1, h - 1, "_")
            self.fill(0, 0, 0, h - 1, "_")
            self.fill(w - 1, 0, w - 1, h - 1, "_")
        self.entities = []

    def fill(self, x0, y0, x1, y1, code):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if 0 <= x < self.w and 0 <= y < self.h:
                    self.cells[y][x] = code

    def floor(self, y, x0=None, x1=None):
        """Solid floor from row y down to the bottom."""
        self.fill(0 if x0 is None else x0, y, self.w - 1 if x1 is None else x1, self.h - 1, "_")

    def add(self, kind, x, y, **props):
        self.entities.append((kind, x, y, props))

    def door(self, name, side, bottom, target_room="", target_door=""):
        """A door on the left or right edge whose lower edge is the floor at row bottom."""
        x = 0 if side == "left" else self.w - 1
        y = bottom - DOOR_HEIGHT
        self.fill(x, y, x, bottom - 1, "-")
        props = {"door_name": name, "width": "1", "height": str(DOOR_HEIGHT)}
        if target_room:
            props["target_room"] = target_room
            props["target_door"] = target_door
        self.add("door", x, y, **props)

    def ladder(self, x, top, bottom):
        for y in range(top, bottom + 1):
            self.add("ladder", x, y)

    def xml(self):
        out = ["<room>", "    <name>%s</name>" % escape(self.name), "<cells>",
               "        <width>%d</width>" % self.w, "        <height>%d</height>" % self.h,
               "<data>"]
        for row in self.cells:
            out.append("        " + "".join(row))
        out += ["        </data>", "    </cells>", "    <entities>"]
        for kind, x, y, props in self.entities:
            out += ["        <entity>", "            <name>%s</name>" % kind,
                    "            <x>%d</x>" % x, "            <y>%d</y>" % y, "            <flags>"]
            for key in sorted(props):
                out += ["                <flag>",
                        "                    <key>%s</key>" % escape(key),
                        "                    <value>%s</value>" % escape(props[key]),
                        "                </flag>"]
            out += ["            </flags>", "        </entity>"]
        out += ["    </entities>", "</room>"]
        return "\n".join(out) + "\n"


def return_passage(g, x):
    """A bulkhead at column x over a gate in rows 9-11, with a gap at its top
    that only a ladder on its left side reaches: a counting gate may shut
    behind the player, but the way back stays open."""
    g.fill(x, 4, x, 8, "_")
    g.ladder(x - 1, 2, 11)


def windows(g, spans, y0, y1):
    # Space cells are not drawn, so the star field shows through them.
    for (x0, x1) in spans:
        g.fill(x0, y0, x1, y1, ".")


# Messages stay within three lines of 20 characters: the terminal's box is small
# (pelmora --check-rooms measures them in its font).
def template():
    return Grid("template", 21, 12)


def room_start():
    g = Grid("room_start", 30, 14)
    g.floor(12)
    windows(g, [(4, 9), (16, 21)], 2, 4)
    g.door("in", "left", 12)
    g.door("east", "right", 12, "room_01", "west")
    g.add("terminal", 4, 11,
          message="Technician, awake!\nThe station turns,\nits data disks lost.",
          alt="Walk: A and D.\nJump: Space.\nUse things: E.")
    g.add("arrow", 8, 9, direction="right")
    g.fill(15, 11, 15, 11, "_")            # a first small hop
    g.add("box", 21, 11)
    g.add("arrow", 25, 9, direction="right")
    return g


def room_01():
    g = Grid("room_01", 34, 16)
    g.floor(14)
    windows(g, [(3, 8), (14, 19)], 2, 4)
    g.door("west", "left", 14, "room_start", "east")
    g.fill(12, 10, 24, 10, "_")            # ledge A: reached by a standing jump from x 25
    g.fill(14, 6, 22, 6, "_")              # ledge B: a standing jump from the right end of A
    g.fill(26, 6, 33, 6, "_")              # ledge C: a running hop from B leads to the door
    g.door("east", "right", 6, "room_02", "west")
    g.add("terminal", 5, 13,
          message="Jumps bend with the\nspin: leap standing\nand you drift left.",
          alt="Run right for a low,\nshort hop. Run left\nfor a long glide.")
    g.add("arrow", 27, 12, direction="up")
    g.add("arrow", 23, 8, direction="up")
    g.add("barrel", 8, 13)                 # a hop on the way in
    return g


def room_02():
    g = Grid("room_02", 26, 16)
    g.floor(14)
    g.fill(1, 5, 24, 5, "_")               # the upper deck, with a shaft at x 12
    g.fill(12, 5, 12, 5, "-")
    windows(g, [(3, 7), (17, 21)], 1, 3)
    windows(g, [(15, 21)], 8, 10)
    g.door("west", "left", 14, "room_01", "east")
    g.door("east", "right", 5, "room_03", "west_low")
    g.ladder(12, 4, 13)
    g.add("terminal", 6, 13,
          message="Climb with W and S.\nClick, drag and let\ngo to leap off.",
          alt="Step off a ladder\nwith A or D.")
    g.add("box", 18, 13)
    g.add("box", 19, 13)
    g.add("box", 19, 12)
    return g


def room_03():
    # The way turns back here: in at the foot of the left wall, out high up on
    # the same wall, over a ledge that only a jump in the weaker spin reaches.
    g = Grid("room_03", 30, 16)
    g.floor(14)
    g.fill(1, 8, 18, 8, "_")               # the high ledge
    windows(g, [(20, 26)], 2, 5)
    windows(g, [(3, 9)], 10, 12)
    g.door("west_low", "left", 14, "room_02", "east")
    g.door("west", "left", 8, "room_04", "east")
    g.add("lever", 24, 13)
    g.add("terminal", 26, 13,
          message="A lever shifts the\nspin: the pull grows\nweak, jumps soar.",
          alt="Use the lever (E),\nthen jump for the\nhigh ledge.")
    g.add("arrow", 20, 10, direction="up")
    g.add("disk", 9, 7)                    # the first disk, on the way to the high door
    return g


def room_04():
    g = Grid("room_04", 30, 14)
    g.floor(12)
    windows(g, [(2, 7), (21, 26)], 2, 4)
    g.door("east", "right", 12, "room_03", "west")
    g.door("west", "left", 12, "room_05", "east")
    g.fill(11, 1, 11, 8, "_")              # a bulkhead: the way on is through the gate
    g.add("gate", 11, 9, height="3", default="closed")
    g.add("gate", 19, 9, height="3", default="open")
    g.fill(19, 1, 19, 8, "_")
    g.add("gate_lever", 15, 11)
    g.add("gate_lever", 8, 11)             # so that the way back is never shut
    g.add("terminal", 24, 11,
          message="Gate levers open and\nshut every gate in\nthe room.",
          alt="Mind the spikes.")
    for x in (4, 5, 6):
        g.add("spike", x, 11)
    return g


def room_05():
    g = Grid("room_05", 30, 14)
    g.floor(12)
    windows(g, [(9, 15), (21, 26)], 2, 4)
    g.door("east", "right", 12, "room_04", "west")
    g.door("west", "left", 12, "room_06", "east")
    g.fill(10, 9, 16, 9, "_")              # the disk's ledge, a standing jump from x 17
    g.add("disk", 12, 8)
    return_passage(g, 5)
    # Open at exactly two disks: the one of room_03 and this one.
    g.add("disk_gate", 5, 9, height="3", number="2")
    g.add("terminal", 24, 11,
          message="Five disks hold the\nstation's log. Gold\ngates count them.",
          alt="This gate opens at\ntwo disks, and shuts\nagain at three.")
    g.add("arrow", 18, 7, direction="up")
    return g


def room_06():
    # A crawler paces its platform; a running leap clears it and snatches the
    # disk that floats over it. A second crawler keeps to the high shelf.
    g = Grid("room_06", 34, 14)
    g.floor(12)
    windows(g, [(3, 10), (24, 30)], 2, 5)
    g.door("east", "right", 12, "room_05", "west")
    g.door("west", "left", 12, "room_07", "east")
    g.fill(14, 11, 21, 11, "_")            # the crawler's platform
    g.add("enemy", 17, 10)
    g.add("disk", 17, 7)
    g.fill(25, 5, 31, 5, "_")              # the high shelf, out of reach
    g.add("enemy", 27, 4)
    g.add("terminal", 30, 11,
          message="Crawlers pace their\ndecks. Touch one and\nyou are thrown back.",
          alt="Run left and leap:\nthe spin carries a\nleftward jump far.")
    g.add("arrow", 24, 9, direction="left")
    return g


def room_07():
    # The cannon's rockets bend down with the spin onto the disk's spot:
    # go just after a blast.
    g = Grid("room_07", 32, 14)
    g.floor(12)
    windows(g, [(10, 16), (22, 28)], 2, 4)
    g.door("east", "right", 12, "room_06", "west")
    g.door("west", "left", 12, "room_08", "east")
    return_passage(g, 5)                   # a bulkhead with the cannon on its shelf
    g.fill(6, 6, 7, 6, "_")
    g.add("cannon", 6, 5, direction="right", power="0.5", interval="4")
    g.add("disk_gate", 5, 9, height="3", number="4")
    g.add("disk", 16, 11)
    for x in (19, 20, 21):
        g.add("spike", x, 11)
    g.add("terminal", 27, 11,
          message="Cannon bay. Rockets\ncurve down with the\nspin. Go after one.",
          alt="Jump the spikes from\nhere; the disk waits\nwhere rockets fall.")
    return g


def room_08():
    # Three laserdisks open the laserdisk gate; a death puts them all back.
    g = Grid("room_08", 30, 14)
    g.floor(12)
    windows(g, [(9, 16), (21, 27)], 2, 4)
    g.door("east", "right", 12, "room_07", "west")
    g.door("west", "left", 12, "room_00", "east")
    g.fill(18, 9, 22, 9, "_")              # a ledge: a standing jump from x 25
    g.add("laserdisk", 19, 8)
    for x in (14, 15, 16):
        g.add("spike", x, 11)
    g.add("laserdisk", 12, 6)              # a leap from the ledge's end over the spikes
    g.add("laserdisk", 8, 11)
    return_passage(g, 5)
    g.add("laserdisk_gate", 5, 9, height="3")
    g.add("npc", 24, 11,
          message="Beep. I sort the\nlaserdisks. Three\nopen the red gate.",
          alt="Beep boop. Fall, and\nthey all go back in\ntheir racks.")
    g.add("arrow", 25, 9, direction="up")
    return g


def room_00():
    g = Grid("room_00", 34, 14)
    g.floor(12)
    windows(g, [(2, 9), (12, 21), (24, 31)], 1, 6)
    g.door("east", "right", 12, "room_08", "west")
    g.door("west", "left", 12, "room_end_0", "east")
    g.fill(2, 5, 9, 5, "_")                # a high shelf with the hall's own disk
    g.add("disk", 4, 4)
    g.add("lever", 14, 11)
    g.add("npc", 20, 11,
          message="Beep. This hall hums\nwith the ring song.",
          alt="Beep boop. The last\ndisk is up high.\nUse the lever.")
    g.add("barrel", 28, 11)
    g.add("box", 29, 11)
    return g


def room_end_0():
    g = Grid("room_end_0", 30, 14)
    g.floor(12)
    windows(g, [(3, 12), (17, 26)], 2, 7)
    g.door("east", "right", 12, "room_00", "west")
    g.door("west", "left", 12, "room_end", "east")
    g.fill(8, 1, 8, 8, "_")                # the outer hatch takes all five disks
    g.add("disk_gate", 8, 9, height="3", number="5")
    g.add("terminal", 15, 11,
          message="Five disks: the log\nis whole. The hatch\nopens. Go home.",
          alt="Thank you,\ntechnician. Drift\nout, and rest.")
    g.add("arrow", 6, 9, direction="left")
    return g


def room_end():
    # Its left side is open to space: outside the grid is open too, so the
    # player can drift away from the station, which ends the game.
    g = Grid("room_end", 30, 16)
    g.floor(14, 12, 29)
    g.fill(12, 0, 29, 0, "_")
    g.fill(0, 0, 11, 15, ".")
    g.fill(12, 1, 13, 9, "_")              # the torn edge of the hull
    g.fill(12, 1, 15, 2, "_")
    windows(g, [(18, 25)], 3, 8)
    g.door("east", "right", 14, "room_end_0", "west")
    g.add("arrow", 16, 11, direction="left")
    return g


ROOM_BUILDERS = [template, room_start, room_01, room_02, room_03, room_04, room_05,
                 room_06, room_07, room_08, room_00, room_end_0, room_end]


def main():
    force = "--force" in sys.argv[1:]
    os.makedirs(ROOMS, exist_ok=True)
    for build in ROOM_BUILDERS:
        g = build()
        path = os.path.join(ROOMS, g.name + ".xml")
        if os.path.exists(path) and not force:
            print("kept", path)
            continue
        with open(path, "w") as f:
            f.write(g.xml())
        print("wrote", path)


if __name__ == "__main__":
    main()
