#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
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

# The rooms' names as players read them (the room property "title").
TITLES = {
    "room_start": "Docking Bay",
    "room_01": "Spin Gallery",
    "room_02": "Cargo Stack",
    "room_03": "Spin Control",
    "room_04": "Gate Works",
    "room_05": "Tally Gate",
    "room_06": "Crawler Den",
    "room_07": "Cannon Deck",
    "room_08": "Laser Vault",
    "room_00": "Humming Hall",
    "room_end_0": "Last Hatch",
    "room_end": "Outer Hull",
    "room_aim": "Aiming Range",
    "room_airlock": "Airlock",
    "room_archive": "The Archive",
    "room_big": "Great Hangar",
    "room_crawler_shafts": "Crawler Shafts",
    "room_gate_yard": "Gate Yard",
    "room_laser_yard": "Laser Yard",
    "room_lever_well": "Lever Well",
    "room_observatory": "Observatory",
    "room_ring_duct": "Ring Duct",
    "room_rocket_lever": "Rocket Control",
    "room_spikes": "Spike Run",
    "room_spin_locks": "Spin Locks",
    "room_spoke": "The Long Spoke",
    "room_walkers": "Crew Quarters",
}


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
        # The room's own facts, written as <properties> (sorted, as the game saves them).
        self.properties = {"title": TITLES[name]} if name in TITLES else {}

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
        out = ["<room>", "    <name>%s</name>" % escape(self.name)]
        if self.properties:
            out.append("    <properties>")
            for key in sorted(self.properties):
                out.append("        <property><key>%s</key><value>%s</value></property>"
                           % (escape(key), escape(self.properties[key])))
            out.append("    </properties>")
        out += ["<cells>",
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
    # The first minutes: the first terminal gives the controls; a wide, empty
    # deck lets a standing jump drift back with the spin where nothing is lost;
    # only then comes the first block, which a running hop clears.
    g = Grid("room_start", 40, 14)
    g.floor(12)
    windows(g, [(4, 9), (16, 23), (30, 35)], 2, 4)
    g.door("in", "left", 12)
    g.door("east", "right", 12, "room_01", "west")
    g.add("terminal", 3, 11,
          message="Walk with A and D,\njump with Space,\nuse things with E.",
          alt="Technician, wake up.\nThe ring turns, but\nits disks are lost.")
    g.add("terminal", 11, 11,
          message="We spin. Jump from\na stand and the turn\ncarries you back.",
          alt="Run as you jump, and\nyou hop forward over\nwhat is in the way.")
    g.add("arrow", 16, 9, direction="up")
    g.fill(24, 11, 24, 11, "_")            # the first block: after the lesson
    g.add("arrow", 27, 9, direction="right")
    g.add("box", 31, 11)
    g.add("arrow", 36, 9, direction="right")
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
          message="Run right for a low,\nshort hop. Run left\nfor a long glide.",
          alt="Jumps bend with the\nspin: leap standing\nand you drift left.")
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
    g.door("east", "right", 5, "room_aim", "west")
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
    g.door("west_low", "left", 14, "room_aim", "east")
    g.door("west", "left", 8, "room_lever_well", "east")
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
    g.door("east", "right", 12, "room_lever_well", "west")
    g.door("west", "left", 12, "room_spikes", "east")
    g.fill(11, 1, 11, 8, "_")              # a bulkhead: the way on is through the gate
    g.add("gate", 11, 9, height="3", default="closed")
    g.add("gate", 19, 9, height="3", default="open")
    g.fill(19, 1, 19, 8, "_")
    g.add("gate_lever", 15, 11)
    g.add("gate_lever", 8, 11)             # so that the way back is never shut
    g.add("terminal", 24, 11,
          message="Gate levers open and\nshut all the gates\nin their room.",
          alt="One pull for all the\ngates: what opens\nhere shuts there.")
    return g


def room_spoke():
    # A spoke of the wheel, taller than the view: ladders at alternate ends
    # climb from deck to deck, and every deck has a row of spikes, hopped
    # with a standing jump going left and a running one going right.
    g = Grid("room_spoke", 24, 52)
    g.floor(50)
    g.door("east", "right", 50, "room_spikes", "west")
    g.door("west", "left", 10, "room_05", "east")
    # Each ladder passes through its deck at one end; the next ladder up
    # stands on the deck's other end.
    for top, ladder_x in ((42, 2), (34, 22), (26, 2), (18, 22), (10, 2)):
        if ladder_x == 2:
            g.fill(3, top, 22 if top > 10 else 21, top, "_")
        else:
            g.fill(2, top, 21, top, "_")
        g.ladder(ladder_x, top - 1, top + 7)
    g.fill(1, 10, 1, 10, "_")              # the step by the way out
    for xs, row in (((8, 9, 10), 49), ((10, 11, 12), 41), ((12, 13, 14), 33), ((9, 10, 11), 25),
                    ((13, 14, 15), 17)):
        for x in xs:
            g.add("spike", x, row)
    g.add("terminal", 19, 49,
          message="A spoke of the ring.\nClimb to the hub and\nthe way goes on.",
          alt="Stand still to hop\nleft; run to hop to\nthe right.")
    windows(g, [(6, 17)], 44, 47)
    windows(g, [(6, 17)], 28, 31)
    windows(g, [(6, 17)], 12, 15)
    windows(g, [(8, 16)], 2, 6)
    return g


def room_05():
    g = Grid("room_05", 30, 14)
    g.floor(12)
    windows(g, [(9, 15), (21, 26)], 2, 4)
    g.door("east", "right", 12, "room_spoke", "west")
    g.door("west", "left", 12, "room_gate_yard", "east")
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
    g.door("east", "right", 12, "room_gate_yard", "west")
    g.door("west", "left", 12, "room_spin_locks", "east")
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
    g.door("east", "right", 12, "room_crawler_shafts", "west")
    g.door("west", "left", 12, "room_rocket_lever", "east")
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
    g.door("east", "right", 12, "room_rocket_lever", "west")
    g.door("west", "left", 12, "room_laser_yard", "east")
    g.fill(18, 9, 22, 9, "_")              # a ledge: a standing jump from x 25
    g.add("laserdisk", 19, 8)
    for x in (14, 15, 16):
        g.add("spike", x, 11)
    g.add("laserdisk", 12, 6)              # a leap from the ledge's end over the spikes
    g.add("laserdisk", 8, 11)
    return_passage(g, 5)
    g.add("laserdisk_gate", 5, 9, height="3")
    g.add("npc", 24, 11,
          message="Beep. I sort the\nlaserdisks. Three\nopen the light gate.",
          alt="Beep boop. Fall, and\nthey all go back in\ntheir racks.")
    g.add("arrow", 25, 9, direction="up")
    return g


def room_00():
    g = Grid("room_00", 34, 14)
    g.properties["chords"] = "1"           # the hall hums with the ring song
    g.floor(12)
    windows(g, [(2, 9), (12, 21), (24, 31)], 1, 6)
    g.door("east", "right", 12, "room_walkers", "west")
    g.door("west", "left", 12, "room_big", "east")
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
    g.properties["music"] = "music"        # the long track starts here
    g.floor(12)
    windows(g, [(3, 12), (17, 26)], 2, 7)
    g.door("east", "right", 12, "room_airlock", "west")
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
    g.properties["ends_game"] = "1"
    g.floor(14, 12, 29)
    g.fill(12, 0, 29, 0, "_")
    g.fill(0, 0, 11, 15, ".")
    g.fill(12, 1, 13, 9, "_")              # the torn edge of the hull
    g.fill(12, 1, 15, 2, "_")
    windows(g, [(18, 25)], 3, 8)
    g.door("east", "right", 14, "room_end_0", "west")
    g.add("arrow", 16, 11, direction="left")
    return g


def room_aim():
    # A pit with two ladders: the near one climbs back to the way in; the far
    # one stops short of the ledge across, which only a jump off the ladder
    # along the aim reaches. Falling short costs a climb, nothing more.
    g = Grid("room_aim", 36, 18)
    g.floor(16)
    g.fill(1, 6, 8, 6, "_")                # the way in, high on the left
    g.fill(24, 11, 34, 15, "_")            # the ledge across, high on the right
    windows(g, [(3, 7)], 1, 3)
    windows(g, [(12, 21)], 2, 6)
    windows(g, [(26, 32)], 2, 5)
    g.door("west", "left", 6, "room_02", "east")
    g.door("east", "right", 11, "room_03", "west_low")
    g.ladder(9, 5, 15)
    g.ladder(17, 10, 15)
    g.add("terminal", 12, 15,
          message="On a ladder, aim\nwith mouse or stick,\nthen jump that way.",
          alt="Hold the left mouse\nbutton, drag the way\nto leap, let it go.")
    g.add("arrow", 20, 8, direction="right")
    return g


def room_lever_well():
    # A well taller and wider than the view. The ledges climb up and to the
    # left, each six cells over the last: out of reach in the strong spin.
    g = Grid("room_lever_well", 34, 28)
    g.floor(26)
    g.fill(14, 20, 24, 20, "_")
    g.fill(7, 14, 17, 14, "_")
    g.fill(1, 8, 9, 8, "_")
    windows(g, [(20, 30)], 2, 12)
    windows(g, [(3, 11)], 17, 22)
    g.door("east", "right", 26, "room_03", "west")
    g.door("west", "left", 8, "room_04", "east")
    g.add("lever", 29, 25)
    g.add("terminal", 31, 25,
          message="The spin keeps you\ndown: the faster the\nrim, the harder.",
          alt="Slow the ring with\nthe lever and every\nleap goes higher.")
    g.add("arrow", 26, 22, direction="up")
    g.add("box", 2, 25)
    g.add("barrel", 3, 25)
    return g


def room_spikes():
    # Spikes alone. A standing jump carries you six cells back over a short
    # row; only a running leap clears the long one.
    g = Grid("room_spikes", 46, 14)
    g.floor(12)
    windows(g, [(4, 12), (18, 26), (33, 41)], 2, 5)
    g.door("east", "right", 12, "room_04", "west")
    g.door("west", "left", 12, "room_spoke", "east")
    for x in range(35, 38):
        g.add("spike", x, 11)
    for x in range(12, 25):
        g.add("spike", x, 11)
    # The way back over the long row: a ladder up from its west end to a
    # walkway that only that ladder reaches.
    g.ladder(10, 3, 11)
    g.fill(11, 4, 27, 4, "_")
    g.add("terminal", 41, 11,
          message="Spikes. Touch one\nand you wake at the\ndoor, all as it was.",
          alt="Stand and jump: the\nspin carries you\nover a short row.")
    # Where the running leap over the long row leaves: under the arrow, one
    # to three cells short of the spikes (earlier falls on them).
    g.add("arrow", 26, 8, direction="left")
    return g


def room_gate_yard():
    # Larger than the view both ways. The weak spin lifts you to the shelf;
    # its gate lever opens the way onto the long deck. There spikes hang
    # from a low ceiling over a row on the floor: a weak-spin jump rises into
    # them, so the spin must be made strong again, and weak once more for the
    # exit shelf at the far end.
    g = Grid("room_gate_yard", 60, 26)
    g.floor(24)
    g.door("east", "right", 24, "room_05", "west")
    g.door("west", "left", 12, "room_06", "east")
    g.add("lever", 54, 23)
    g.add("terminal", 56, 23,
          message="The yard. A gate up\non the shelf, and a\ndeck with teeth.",
          alt="High jumps want the\nweak spin, low ones\nthe strong. Mind it.")
    g.fill(40, 18, 50, 18, "_")            # the shelf, six up: weak spin
    g.add("gate_lever", 47, 17)
    g.fill(39, 1, 39, 14, "_")             # a bulkhead down to the gate
    g.add("gate", 39, 15, height="3", default="closed")
    g.fill(1, 18, 39, 23, "_")             # the deck beyond it
    g.add("gate_lever", 36, 17)            # the way back
    g.add("lever", 33, 17)
    g.fill(15, 9, 30, 9, "_")              # the low ceiling and its spikes
    for x in range(15, 31):
        g.add("spike", x, 10, direction="down")
    for x in range(21, 24):
        g.add("spike", x, 17)
    g.add("lever", 12, 17)
    g.fill(1, 12, 8, 12, "_")              # the exit shelf: weak spin again
    windows(g, [(44, 56)], 2, 12)
    windows(g, [(18, 28)], 2, 6)
    windows(g, [(2, 10)], 2, 8)
    g.add("arrow", 44, 21, direction="up")
    return g


def room_spin_locks():
    # Taller than the view: two climbs that want the weak spin, and between
    # them a ledge where spikes hang from a low ceiling over a row on the
    # floor, which wants the strong one. Three pulls of the levers in all.
    g = Grid("room_spin_locks", 40, 34)
    g.floor(32)
    g.door("east", "right", 32, "room_06", "west")
    g.door("west", "left", 20, "room_crawler_shafts", "east")
    g.add("lever", 35, 31)
    g.add("terminal", 37, 31,
          message="The spin locks. Weak\nspin to rise, strong\nspin to stay low.",
          alt="The keeper built\nthem for the crew.\nI still know them.")
    g.fill(16, 26, 30, 26, "_")            # the first ledge, six up
    g.add("lever", 29, 25)
    g.fill(18, 17, 28, 17, "_")            # its low ceiling, and the spikes on it
    for x in range(18, 29):
        g.add("spike", x, 18, direction="down")
    for x in range(23, 26):
        g.add("spike", x, 25)
    g.add("lever", 17, 25)
    g.fill(1, 20, 13, 20, "_")             # the second ledge and the way out
    windows(g, [(4, 14)], 2, 14)
    windows(g, [(30, 37)], 4, 20)
    windows(g, [(4, 12)], 24, 29)
    return g


def room_crawler_shafts():
    # Crawlers on the decks of two shafts; the ladders between them are
    # climbed while a crawler walks away.
    g = Grid("room_crawler_shafts", 44, 22)
    g.floor(20)
    g.door("east", "right", 20, "room_spin_locks", "west")
    g.door("west", "left", 8, "room_07", "east")
    g.fill(20, 14, 38, 14, "_")            # the middle deck
    g.ladder(39, 13, 19)
    g.add("enemy", 30, 13)
    g.fill(1, 8, 20, 8, "_")               # the top deck
    g.ladder(21, 7, 13)
    g.add("enemy", 10, 7)
    g.add("terminal", 41, 19,
          message="Crawlers mend the\nhull. They will not\nstop for you.",
          alt="Climb when a crawler\nwalks away from the\nladder's head.")
    windows(g, [(4, 18)], 2, 5)
    windows(g, [(26, 36)], 3, 10)
    windows(g, [(2, 12)], 12, 17)
    return g


def room_rocket_lever():
    # Two cannons fire over the floor; in the weak spin their rockets fly
    # higher and longer, so the lever opens a lane beneath them. A ladder
    # climbs to a hatch on the right to the archive.
    g = Grid("room_rocket_lever", 44, 20)
    g.floor(18)
    g.door("east", "right", 18, "room_07", "west")
    g.door("archive", "right", 8, "room_archive", "west")
    g.door("west", "left", 18, "room_08", "east")
    g.fill(34, 8, 42, 8, "_")              # the archive hatch's deck
    g.ladder(33, 7, 17)
    g.fill(1, 10, 3, 10, "_")
    g.add("cannon", 1, 9, direction="right", power="1", interval="3")
    g.fill(1, 14, 2, 14, "_")
    g.add("cannon", 1, 13, direction="right", power="0.6", interval="2.5", delay="1.2")
    g.add("lever", 38, 17)
    g.add("terminal", 40, 17,
          message="Cannon drill. Strong\nor weak, the spin\nbends every rocket.",
          alt="Find where no rocket\nfalls, and go there\nbetween the shots.")
    for x in (20, 21):
        g.add("spike", x, 17)
    windows(g, [(6, 16), (22, 30)], 2, 6)
    return g


def room_archive():
    # A side room: the station's keeper left the log's last page here.
    g = Grid("room_archive", 18, 10)
    g.floor(8)
    g.door("west", "left", 8, "room_rocket_lever", "archive")
    windows(g, [(5, 14)], 2, 4)
    g.add("terminal", 8, 7,
          message="The keeper's page: I\nsent the crew home\nand stayed to steer.",
          alt="If you read this,\nthe ring kept you.\nGo. Do not wait.")
    g.add("npc", 12, 7,
          message="Beep. Nobody comes\nhere. Stay a while?",
          alt="Beep boop. She sang\nto the ring. Now it\nsings back.")
    g.add("box", 15, 7)
    g.add("barrel", 16, 7)
    return g


def room_laser_yard():
    # Laserdisks over spikes, then a crawler by the way out. The far hop
    # wants the weak spin and the near one the strong. A death puts every
    # laserdisk back.
    g = Grid("room_laser_yard", 50, 20)
    g.floor(18)
    g.door("east", "right", 18, "room_08", "west")
    g.door("west", "left", 18, "room_ring_duct", "east")
    g.add("lever", 44, 17)
    g.fill(36, 13, 40, 13, "_")            # a high perch
    g.add("laserdisk", 37, 9)
    g.fill(23, 13, 26, 13, "_")            # a perch twelve cells on
    g.add("lever", 24, 12)
    g.fill(15, 13, 18, 13, "_")            # and one six on
    g.add("laserdisk", 16, 12)
    for x in range(14, 35):
        if not (15 <= x <= 18 or 23 <= x <= 26):
            g.add("spike", x, 17)
    g.add("laserdisk", 11, 17)
    g.add("enemy", 3, 17)
    g.fill(9, 4, 9, 14, "_")               # the bulkhead; its gap at the top
    g.ladder(8, 2, 17)                     # is the way back
    g.add("laserdisk_gate", 9, 15, height="3")
    g.add("npc", 46, 17,
          message="Beep. Three disks of\nlight. Fall and they\ngo back. Beep.",
          alt="Beep boop. Far hop:\nweak spin. Near hop:\nstrong spin.")
    windows(g, [(28, 34), (2, 7)], 2, 8)
    return g


def room_ring_duct():
    # A duct up through the ring, taller than the view: ladders from deck to
    # deck, each deck with its own trouble: spikes to hop, a crawler to pass,
    # rockets from a cannon across the top.
    g = Grid("room_ring_duct", 34, 40)
    g.floor(38)
    g.door("east", "right", 38, "room_laser_yard", "west")
    g.door("west", "left", 8, "room_walkers", "east")
    g.ladder(5, 29, 37)                    # floor to deck A, at the west end
    g.fill(6, 30, 32, 30, "_")             # deck A
    for x in range(14, 17):
        g.add("spike", x, 37)
    for x in range(18, 21):
        g.add("spike", x, 29)
    g.ladder(28, 21, 29)                   # deck A to deck B, at the east end
    g.fill(1, 22, 27, 22, "_")             # deck B, with a crawler
    g.add("enemy", 12, 21)
    g.ladder(4, 13, 21)                    # deck B to deck C, west
    g.fill(5, 14, 32, 14, "_")             # deck C, under the cannon's fire
    g.fill(31, 9, 32, 9, "_")
    g.add("cannon", 31, 8, direction="left", power="0.7", interval="3")
    g.ladder(26, 7, 13)                    # deck C to the top deck
    g.fill(1, 8, 25, 8, "_")               # the top deck and the way out
    for x in range(10, 13):
        g.add("spike", x, 7)
    g.add("terminal", 30, 37,
          message="The ring's duct: up\nthrough the decks to\nthe helpers' rooms.",
          alt="Every deck has its\ntrouble. Take them\none at a time.")
    windows(g, [(8, 26)], 32, 35)
    windows(g, [(6, 24)], 24, 27)
    windows(g, [(8, 22)], 16, 19)
    windows(g, [(14, 22)], 2, 5)
    return g


def room_walkers():
    # A small room, smaller than the view: the station's helpers walk about
    # and talk, and the story turns toward home.
    g = Grid("room_walkers", 18, 10)
    g.floor(8)
    g.door("east", "right", 8, "room_ring_duct", "west")
    g.door("west", "left", 8, "room_00", "east")
    windows(g, [(3, 14)], 2, 4)
    g.add("npc", 12, 7,
          message="Beep. The keeper?\nShe sleeps in the\nring song. Beep.",
          alt="Beep boop. Four now.\nOne more in the hall\nand then home.")
    g.add("npc", 5, 7,
          message="Boop. We must stay,\nbut you can go. Do\nnot wait for us.",
          alt="Boop beep. The hatch\nis west of the great\nhall. Fly well.")
    return g


def room_big():
    # The great hall, larger than the view both ways: a cannon over the way
    # in, spikes, a crawler's trough, two shelves that want the weak spin, a
    # ladder and a gate. The observatory opens off its upper right.
    g = Grid("room_big", 64, 30)
    g.floor(28)
    g.door("east", "right", 28, "room_00", "west")
    g.door("observatory", "right", 10, "room_observatory", "west")
    g.door("west", "left", 10, "room_airlock", "east")
    g.fill(60, 24, 62, 24, "_")
    g.add("cannon", 61, 23, direction="left", power="0.8", interval="3.5")
    for x in range(46, 50):
        g.add("spike", x, 27)
    g.fill(44, 10, 62, 10, "_")            # the upper deck, to the observatory
    g.ladder(43, 9, 27)
    g.add("lever", 39, 27)
    g.fill(13, 27, 13, 27, "_")            # the crawler's trough
    g.fill(31, 27, 31, 27, "_")
    g.add("enemy", 20, 26)
    g.fill(24, 22, 36, 22, "_")            # a shelf six up from the floor
    g.fill(13, 16, 21, 16, "_")            # and one six over it
    g.ladder(12, 9, 15)
    g.fill(1, 10, 11, 10, "_")             # the west deck with the way out
    g.fill(7, 1, 7, 6, "_")
    g.add("gate", 7, 7, height="3", default="closed")
    g.add("gate_lever", 10, 9)
    g.add("gate_lever", 4, 9)
    g.add("terminal", 56, 27,
          message="The great hall. Once\nthe crew danced here\nwhile the ring sang.",
          alt="Up the ladder for\nthe view; west and\nhigh for the hatch.")
    windows(g, [(2, 6)], 2, 7)
    windows(g, [(14, 22)], 2, 12)
    windows(g, [(26, 40)], 2, 18)
    windows(g, [(46, 58)], 13, 20)
    return g


def room_observatory():
    # A side room: the whole station seen from outside, and a word for the
    # one who climbed up here.
    g = Grid("room_observatory", 20, 12)
    g.floor(10)
    g.door("west", "left", 10, "room_big", "observatory")
    g.fill(2, 1, 17, 7, ".")
    g.add("terminal", 10, 9,
          message="Look: the ring, all\nof it, turning. Past\nit is the way home.",
          alt="You climbed all this\nway for a view. The\nkeeper did too.")
    g.add("arrow", 15, 7, direction="up")
    return g


def room_airlock():
    # A small room before the hatch.
    g = Grid("room_airlock", 16, 10)
    g.floor(8)
    g.door("east", "right", 8, "room_big", "west")
    g.door("west", "left", 8, "room_end_0", "east")
    windows(g, [(4, 11)], 2, 4)
    g.add("terminal", 7, 7,
          message="Airlock. Suit on.\nThe ring lets go of\nall who reach it.",
          alt="Thank you for the\ndisks. I remember\nmy crew again.")
    return g


ROOM_BUILDERS = [template, room_start, room_01, room_02, room_aim, room_03, room_lever_well, room_04,
                 room_spikes, room_spoke, room_05, room_gate_yard, room_06, room_spin_locks, room_crawler_shafts, room_07,
                 room_rocket_lever, room_archive, room_08, room_laser_yard, room_ring_duct, room_walkers, room_00,
                 room_big, room_observatory, room_airlock, room_end_0, room_end]


# The station's zones along the route; a zone gives its rooms their look.
ZONES = {
    "crew": "room_start room_01 room_02 room_aim room_03",
    "hub": "room_lever_well room_04 room_spikes room_spoke room_05",
    "engineering": "room_gate_yard room_06 room_spin_locks room_crawler_shafts room_07 room_rocket_lever",
    "archive": "room_archive room_08 room_laser_yard room_observatory",
    "garden": "room_ring_duct room_walkers room_00 room_big",
    "hull": "room_airlock room_end_0 room_end",
}
ZONE_OF = {room: zone for zone, rooms in ZONES.items() for room in rooms.split()}


def build_room(build):
    g = build()
    if g.name in ZONE_OF:
        g.properties.setdefault("zone", ZONE_OF[g.name])
    return g


def message_problems(g):
    """Terminal and NPC texts: at most three lines of 20 characters, and no
    line left with a single word (the game's --check-rooms measures them with
    the real font; this catches the plain mistakes early)."""
    out = []
    for kind, x, y, props in g.entities:
        for key in ("message", "alt"):
            text = props.get(key)
            if text is None:
                continue
            lines = text.split("\n")
            if len(lines) > 3:
                out.append("%s %s at %d,%d: %d lines" % (g.name, key, x, y, len(lines)))
            for line in lines:
                if len(line) > 20:
                    out.append("%s %s at %d,%d: %r is too long" % (g.name, key, x, y, line))
                if len(lines) > 1 and len(line.split()) < 2:
                    out.append("%s %s at %d,%d: %r stands alone" % (g.name, key, x, y, line))
    return out


def main():
    force = "--force" in sys.argv[1:]
    problems = [p for build in ROOM_BUILDERS for p in message_problems(build())]
    if problems:
        sys.exit("\n".join(problems))
    os.makedirs(ROOMS, exist_ok=True)
    for build in ROOM_BUILDERS:
        g = build_room(build)
        path = os.path.join(ROOMS, g.name + ".xml")
        if os.path.exists(path) and not force:
            print("kept", path)
            continue
        with open(path, "w") as f:
            f.write(g.xml())
        print("wrote", path)


if __name__ == "__main__":
    main()
