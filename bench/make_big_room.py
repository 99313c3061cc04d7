#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a generated room for the window benchmark: a W x H grid of ledges and
ladders with N entities spread over it and a door "in" at the lower left.

  python3 bench/make_big_room.py W H N NAME [MOVING] > rooms/NAME.xml

With MOVING, that many of the N are crawlers and the rest fixed things
(spikes, ladders, boxes, barrels, signs, gates), as a large built-up room.
"""
import random
import sys

STILL = ["spike", "ladder", "box", "barrel", "arrow", "gate"]
KINDS = ["enemy", "box", "barrel", "spike", "disk", "laserdisk", "lever",
         "arrow", "npc", "gate_lever", "terminal"]


def main():
    w, h, n, name = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    moving = int(sys.argv[5]) if len(sys.argv) > 5 else None
    rng = random.Random(7)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            edge = x in (0, w - 1) or y in (0, h - 1)
            ledge = y % 6 == 5 and x % 10 not in (4, 5)
            row.append("_" if edge or ledge else ("." if (x * 7 + y * 3) % 11 == 0 else "-"))
        rows.append("".join(row))
    out = [f"<room>\n    <name>{name}</name>\n<cells>\n        <width>{w}</width>\n"
           f"        <height>{h}</height>\n<data>\n"]
    out += [f"        {r}\n" for r in rows]
    out.append("        </data>\n    </cells>\n    <entities>\n")
    out.append("        <entity><name>door</name><x>0</x><y>%d</y><flags><flag><key>door_name</key>"
               "<value>in</value></flag><flag><key>height</key><value>2</value></flag></flags></entity>\n"
               % (h - 3))
    for i in range(n - 1):
        kind = KINDS[i % len(KINDS)]
        x = rng.randrange(2, w - 2)
        y = 6 * rng.randrange(0, max(1, (h - 2) // 6)) + 4
        if moving is not None:
            # Crawlers on the ledges; fixed things on the rows above them.
            kind = "enemy" if i < moving else STILL[i % len(STILL)]
            if kind != "enemy":
                y -= 1 + rng.randrange(0, 3)
        flags = ""
        if kind in ("terminal", "npc"):
            flags = "<flag><key>message</key><value>Busy deck.</value></flag>"
        out.append(f"        <entity><name>{kind}</name><x>{x}</x><y>{min(y, h - 2)}</y>"
                   f"<flags>{flags}</flags></entity>\n")
    out.append("    </entities>\n</room>\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
