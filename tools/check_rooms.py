#!/usr/bin/env python3
"""Checks the room files in rooms/.

  python3 tools/check_rooms.py [--game BINARY]          # format and door checks
  python3 tools/check_rooms.py [--game BINARY] --reach  # also plays every room out

The entity kinds (which are solid, deadly or gates) come from the game itself,
`BINARY --kinds`; BINARY defaults to $PELMORA_BINARY, then build/pelmora.

Format checks: each file parses, width x height matches the cell data, every
door sits on the left or right edge, every door that leads somewhere names a
room that exists and a door there that names this one back, an exit on one
edge leads to an arrival on the other edge (so the player arrives facing away
from the door it came in by), and terminal texts fit the message box.

With --reach the script also simulates the player (walking at 4.2 cells/s,
jumping at 9.6 cells/s, the turning-room physics and the grid collision) from
every arrival door, trying standing and running jumps, walking off ledges,
ladders, both spin settings, gate levers and laserdisks, and reports which
doors, disks and levers can be reached. Then it follows the way round the
station from room_start, counting the disks taken on the way, with each disk
gate open only at exactly its number, and reports the route and the count.
Crawlers are taken as standing still at their start and rockets are left out:
the headless play-through test covers those. It is a designer's aid: close to
the game, not the game itself.
Exit status is 1 when a check fails.
"""

import math
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOMS = os.path.join(ROOT, "rooms")

SOLID_KINDS = set()   # solid whatever happens: boxes, barrels
DEADLY_KINDS = set()
GATE_KINDS = set()    # solid while shut


def game_binary(args):
    if "--game" in args:
        i = args.index("--game")
        if i + 1 < len(args):
            return args[i + 1]
    return os.environ.get("PELMORA_BINARY") or os.path.join(ROOT, "build", "pelmora")


def read_kinds(binary):
    """Fills the kind sets from `BINARY --kinds`: NAME [solid] [deadly] [STATE...]."""
    out = subprocess.run([binary, "--kinds"], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        words = line.split()
        if not words:
            continue
        name, traits = words[0], set(words[1:])
        if "open" in traits:
            GATE_KINDS.add(name)
        elif "solid" in traits:
            SOLID_KINDS.add(name)
        if "deadly" in traits:
            DEADLY_KINDS.add(name)


# ---------------------------------------------------------------- reading
class Entity:
    def __init__(self, kind, x, y, props):
        self.kind, self.x, self.y, self.props = kind, x, y, props
        self.w = leading_int(props.get("width", "1"))
        self.h = leading_int(props.get("height", "1"))

    def box(self):
        return (self.x, self.y, self.w, self.h)


def leading_int(text):
    text = (text or "").strip()
    digits = ""
    for i, ch in enumerate(text):
        if ch.isdigit() or (i == 0 and ch in "+-"):
            digits += ch
        else:
            break
    try:
        return int(digits)
    except ValueError:
        return 0


class Room:
    def __init__(self, path):
        self.path = path
        self.file = os.path.basename(path)
        self.name = self.file[:-4]
        root = ET.parse(path).getroot()
        cells = root.find("cells")
        self.w = int(cells.findtext("width", "0").strip())
        self.h = int(cells.findtext("height", "0").strip())
        self.data = "".join(cells.findtext("data", "").split())
        self.entities = []
        for e in root.find("entities") if root.find("entities") is not None else []:
            props = {}
            flags = e.find("flags")
            for f in flags if flags is not None else []:
                props[f.findtext("key", "")] = f.findtext("value", "")
            self.entities.append(Entity(e.findtext("name", "").strip(),
                                        leading_int(e.findtext("x", "0")),
                                        leading_int(e.findtext("y", "0")), props))

    def cell(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = x + y * self.w
            return self.data[i] if i < len(self.data) else "-"
        return "-" if self.file == "room_end.xml" else "_"

    def doors(self):
        return [e for e in self.entities if e.kind == "door"]


def load_rooms():
    rooms = {}
    for f in sorted(os.listdir(ROOMS)):
        if f.endswith(".xml"):
            rooms[f[:-4]] = Room(os.path.join(ROOMS, f))
    return rooms


MESSAGE_COLUMNS = 21   # what the terminal's message box holds in its font
MESSAGE_LINES = 3


def check_format(rooms):
    problems = []
    for name, r in rooms.items():
        for e in r.entities:
            for key in ("message", "alt"):
                lines = e.props.get(key, "").split("\n")
                if len(lines) > MESSAGE_LINES or max(len(l) for l in lines) > MESSAGE_COLUMNS:
                    problems.append("%s: %s at (%d, %d): %s is longer than %d lines of %d characters"
                                    % (r.file, e.kind, e.x, e.y, key, MESSAGE_LINES, MESSAGE_COLUMNS))
        if len(r.data) != r.w * r.h:
            problems.append("%s: %d cell codes for %d x %d" % (r.file, len(r.data), r.w, r.h))
        bad = set(r.data) - set(".-_")
        if bad:
            problems.append("%s: unknown cell codes %s" % (r.file, "".join(sorted(bad))))
        names = [d.props.get("door_name", "") for d in r.doors()]
        for d in r.doors():
            label = "%s door %r" % (r.file, d.props.get("door_name", ""))
            if names.count(d.props.get("door_name", "")) > 1:
                problems.append("%s: door name used twice" % label)
            if d.x not in (0, r.w - 1):
                problems.append("%s: not on the left or right edge (x = %d)" % (label, d.x))
            for yy in range(d.y, d.y + d.h):
                if r.cell(d.x, yy) == "_":
                    problems.append("%s: stands in a block at row %d" % (label, yy))
            target = d.props.get("target_room", "")
            if not target:
                continue
            if target not in rooms:
                problems.append("%s: target room %r has no file" % (label, target))
                continue
            back = [t for t in rooms[target].doors()
                    if t.props.get("door_name", "") == d.props.get("target_door", "")]
            if not back:
                problems.append("%s: %s has no door %r" % (label, target, d.props.get("target_door", "")))
                continue
            t = back[0]
            if t.props.get("target_room") != name or t.props.get("target_door") != d.props.get("door_name"):
                problems.append("%s: door %r of %s does not lead back" % (label, t.props.get("door_name"), target))
            if t.h != d.h:
                problems.append("%s: height differs from its partner in %s" % (label, target))
            # Arriving beside a door on the same edge as the exit, the player
            # walks straight back into it.
            if d.x in (0, r.w - 1) and t.x in (0, rooms[target].w - 1):
                if (d.x == 0) == (t.x == 0):
                    side = "left" if d.x == 0 else "right"
                    problems.append("%s: leaves by the %s edge and arrives at door %r of %s, also on the %s edge"
                                    % (label, side, t.props.get("door_name", ""), target, side))
    return problems


# ---------------------------------------------------------------- physics
STEP = 0.03
WALK = 4.2
JUMP_PUSH = 5.4
PLAYER_W, PLAYER_H = 1.0, 1.5
SPINS = {False: (160.0, 1.0), True: (200.0, 0.8)}
PI = float.fromhex("0x1.921fb6p+1")   # single-precision pi, as the game uses


class Body:
    def __init__(self, x, y, vx=0.0, vy=0.0, on_ground=True, fall=0.288):
        self.x, self.y, self.vx, self.vy = x, y, vx, vy
        self.on_ground = on_ground
        self.fall_started = False
        self.fall_step = fall
        self.no_gravity = False


class World:
    """One room in one state: lever on or off, plain gates flipped or not, disk taken or not."""

    def __init__(self, room, lever, flipped, disk, lasers=frozenset(), disks_before=None):
        """disk: this room's disk is taken. lasers: indices of the laserdisks
        taken. disks_before: disks taken in other rooms; None opens every disk
        gate once this room's disk is taken, a number opens it at exactly its
        "number"."""
        self.room = room
        total_lasers = sum(1 for e in room.entities if e.kind == "laserdisk")
        has_disk = any(e.kind == "disk" for e in room.entities)
        self.radius, self.omega = SPINS[lever]
        self.solids = []
        self.deadly = []
        for e in room.entities:
            if e.kind in SOLID_KINDS:
                self.solids.append(e.box())
            elif e.kind == "gate":
                closed = e.props.get("default", "closed") != "open"
                if closed != flipped:
                    self.solids.append(e.box())
            elif e.kind == "disk_gate":
                if disks_before is None:
                    open_ = disk
                else:
                    count = disks_before + (1 if disk and has_disk else 0)
                    open_ = count == leading_int(e.props.get("number", "0"))
                if not open_:
                    self.solids.append(e.box())
            elif e.kind == "laserdisk_gate":
                if len(lasers) < total_lasers:
                    self.solids.append(e.box())
            elif e.kind in DEADLY_KINDS:
                self.deadly.append(e.box())

    def solid_cell(self, x, y):
        return self.room.cell(x, y) == "_"

    def physics(self, b):
        theta = self.omega * STEP
        a1 = 2 * self.radius * self.omega * STEP
        h = b.vx * math.cos(theta) + b.vy * math.sin(theta) + a1 * (1 - math.cos(theta))
        a2 = 2 * self.radius * STEP * (self.omega + h / (8 * PI * self.omega))
        turned = b.vx * math.cos(theta) + b.vy * math.sin(theta) + a2 * (1 - math.cos(theta))
        g = a2 * math.sin(theta) * self.omega
        if not b.on_ground:
            b.vx = turned
            if not b.fall_started:
                b.fall_started = True
                b.fall_step = g
        if not b.no_gravity:
            b.vy += b.fall_step
        b.x += b.vx * STEP
        b.y += b.vy * STEP

    def move(self, b, ox, oy):
        """The grid and solid-entity pass; sets on_ground on a downward block."""
        w, h = PLAYER_W, PLAYER_H
        b.on_ground = False
        px, py = b.x, b.y
        rx = px
        blocked_x = False
        if ox != px:
            right = ox < px
            c = math.ceil(px + w) - 1 if right else math.floor(px)
            for r in range(math.floor(oy), math.ceil(oy + h)):
                if self.solid_cell(c, r):
                    rx = clamp(rx, c - w if right else c + 1, ox, right)
                    blocked_x = True
                    break
            for (qx, qy, qw, qh) in self.solids:
                if qy < oy + h and oy < qy + qh:
                    if right and qx < px + w < qx + qw:
                        rx = clamp(rx, qx - w, ox, True)
                        blocked_x = True
                    if not right and qx < px < qx + qw:
                        rx = clamp(rx, qx + qw, ox, False)
                        blocked_x = True
            if blocked_x:
                b.x = self.clamp_grid_x(rx)
                if right and b.vx > 0 or not right and b.vx < 0:
                    b.vx = 0.0
        ry = py
        blocked_y = False
        if oy != py:
            down = oy < py
            r = math.ceil(py + h) - 1 if down else math.floor(py)
            for c in range(math.floor(ox), math.ceil(ox + w)):
                if self.solid_cell(c, r):
                    ry = clamp(ry, r - h if down else r + 1, oy, down)
                    blocked_y = True
                    break
            for (qx, qy, qw, qh) in self.solids:
                if qx < ox + w and ox < qx + qw:
                    if down and qy < py + h < qy + qh:
                        ry = clamp(ry, qy - h, oy, True)
                        blocked_y = True
                    if not down and qy < py < qy + qh:
                        ry = clamp(ry, qy + qh, oy, False)
                        blocked_y = True
            if blocked_y:
                b.y = self.clamp_grid_y(ry)
                self.collide_y(b, down)
        if not blocked_x and not blocked_y and ox != px and oy != py:
            right, down = ox < px, oy < py
            c = math.ceil(px + w) - 1 if right else math.floor(px)
            r = math.ceil(py + h) - 1 if down else math.floor(py)
            hit = False
            if self.solid_cell(c, r):
                ry = clamp(ry, r - h if down else r + 1, oy, down)
                hit = True
            cx, cy = (px + w if right else px), (py + h if down else py)
            for (qx, qy, qw, qh) in self.solids:
                if qx < cx < qx + qw and qy < cy < qy + qh:
                    ry = clamp(ry, qy - h if down else qy + qh, oy, down)
                    hit = True
            if hit:
                b.y = self.clamp_grid_y(ry)
                self.collide_y(b, down)

    def collide_y(self, b, down):
        if down:
            if b.vy > 0:
                b.vy = 0.0
            b.fall_started = False
            b.on_ground = True
        elif b.vy < 0:
            b.vy = 0.0

    def clamp_grid_x(self, x):
        return min(max(x, 0), self.room.w - 1)

    def clamp_grid_y(self, y):
        return min(max(y, 0), self.room.h - 1)

    def step(self, b, walk):
        if b.on_ground:
            b.vx = WALK * walk
        ox, oy = b.x, b.y
        self.physics(b)
        cx, cy = b.x + PLAYER_W / 2, b.y + PLAYER_H / 2
        if (cx < -PLAYER_W / 2 or cy < -PLAYER_H / 2 or
                cx > self.room.w + PLAYER_W / 2 or cy > self.room.h + PLAYER_H / 2):
            return "out"      # wholly outside the room: the game's end
        self.move(b, ox, oy)
        for box in self.deadly:
            if overlap_inset((b.x, b.y, PLAYER_W, PLAYER_H), box, 0.2):
                return "dead"
        return None

    def standable(self, x, y):
        box = (x, y - PLAYER_H, PLAYER_W, PLAYER_H)
        for c in range(math.floor(x), math.ceil(x + PLAYER_W)):
            for r in range(math.floor(y - PLAYER_H), math.ceil(y)):
                if self.solid_cell(c, r):
                    return False
        for s in self.solids:
            if overlap(box, s):
                return False
        for d in self.deadly:
            if overlap_inset(box, d, 0.2):
                return False
        cols = range(math.floor(x), math.ceil(x + PLAYER_W))
        if any(self.solid_cell(c, int(y)) for c in cols):
            return True
        return any(abs(qy - y) < 1e-6 and qx < x + PLAYER_W and x < qx + qw for (qx, qy, qw, qh) in self.solids)


def clamp(value, limit, start, forward):
    if forward:
        return max(min(value, limit), start)
    return min(max(value, limit), start)


def overlap(a, b):
    return b[0] < a[0] + a[2] and b[0] + b[2] > a[0] and b[1] < a[1] + a[3] and b[1] + b[3] > a[1]


def overlap_inset(a, b, k):
    return (b[0] < a[0] + a[2] - k and b[0] + b[2] > a[0] + k and
            b[1] < a[1] + a[3] - k and b[1] + b[3] > a[1] + k)


# ---------------------------------------------------------------- reachability
SAMPLE = 0.5


def flight(world, b, walk, max_steps=260):
    """Runs until the body lands again; returns the path and how it ended."""
    path = []
    airborne = False
    for n in range(max_steps):
        if not airborne and n > 15:
            break           # walked into a wall: it never left the floor
        res = world.step(b, walk if b.on_ground else 0)
        path.append((b.x, b.y))
        if res == "dead":
            return path, "dead"
        if res == "out":
            return path, "out"
        if not b.on_ground:
            airborne = True
        elif airborne:
            return path, "landed"
    return path, "landed" if b.on_ground else "lost"


def launches(world, x, feet, seg):
    """Every way to leave a standing spot: standing and running jumps, and
    walking off the ends of its floor."""
    g0 = world.radius * 2 * STEP * world.omega * math.sin(world.omega * STEP) * world.omega
    for walk in (-1, 0, 1):
        vx = WALK * walk
        n = math.hypot(vx, -JUMP_PUSH)
        b = Body(x, feet - PLAYER_H, vx / n * 9.6, -JUMP_PUSH / n * 9.6, on_ground=False, fall=0.0)
        yield ("jump", walk), b, 0
    for walk, end in ((-1, seg[0]), (1, seg[1])):
        if abs(x - end) < 1e-6:
            yield ("walk", walk), Body(x, feet - PLAYER_H, fall=g0), walk


def ladder_spots(room):
    return [e for e in room.entities if e.kind == "ladder"]


def ladder_launches(world, ladders):
    """From every height of every ladder: jumps along sixteen aims, and stepping off."""
    cols = {}
    for e in ladders:
        cols.setdefault(e.x, []).append(e)
    for x, parts in cols.items():
        top = min(e.y for e in parts)
        bottom = max(e.y + e.h for e in parts)
        y = top - PLAYER_H + 0.05
        while y <= bottom - 0.05:
            if world.standable(x, y + PLAYER_H) or not any(
                    world.solid_cell(c, r) for c in (x,) for r in range(math.floor(y), math.ceil(y + PLAYER_H))):
                for k in range(16):
                    a = 2 * math.pi * k / 16
                    b = Body(x, y, 9.6 * math.cos(a), 9.6 * math.sin(a), on_ground=False, fall=0.0)
                    yield ("ladder jump", k), b, 0
                for walk in (-1, 1):
                    b = Body(x, y, WALK * walk, 0.0, on_ground=False, fall=0.0)
                    yield ("ladder step", walk), b, 0
            y += 0.5


def reach(room, arrival, disks_before=None):
    """Explores room states; returns what was reached and from which spin
    settings. With disks_before (disks taken elsewhere) the disk gates follow
    the count; "exits_with_disk" holds the doors reached after the disk."""
    seen = set()
    reached = {"doors": set(), "out": False, "disk": False, "lever": False, "gate_lever": False,
               "laserdisks": set(), "exits_with_disk": set()}
    lasers = [e for e in room.entities if e.kind == "laserdisk"]
    start_y = arrival.y + arrival.h
    sx = arrival.x + arrival.w if arrival.x == 0 else arrival.x - arrival.w
    # settle the arrival spot by falling onto the floor below it
    frontier = [(False, False, False, frozenset(), sx, start_y, True)]
    if disks_before is None and any(e.kind == "disk_gate" for e in room.entities):
        # a disk taken on an earlier visit may already hold the disk gate open
        frontier.append((False, False, True, frozenset(), sx, start_y, True))
    worlds = {}
    while frontier:
        lever, flipped, disk, taken, x, feet, fresh = frontier.pop()
        key = (lever, flipped, disk, taken)
        world = worlds.get(key) or worlds.setdefault(key, World(room, lever, flipped, disk, taken, disks_before))
        reached["state"] = (disk, taken)
        if fresh:
            b = Body(x, feet - PLAYER_H, on_ground=False, fall=0.0)
            path, res = flight(world, b, 0)
            spots = [(b.x, b.y + PLAYER_H)] if res == "landed" else []
            note_path(room, path, reached, world)
        else:
            spots = [(x, feet)]
        for (x0, feet0) in spots:
            seg = segment(world, x0, feet0)
            if seg is None:
                continue
            tag = (key, feet0, seg[0])
            if tag in seen:
                continue
            seen.add(tag)
            xs = frange(seg[0], seg[1], SAMPLE)
            for x in xs:
                note_path(room, [(x, feet0 - PLAYER_H)], reached, world)
                # using what stands here changes the room's state
                box = (x, feet0 - PLAYER_H, PLAYER_W, PLAYER_H)
                for e in room.entities:
                    if overlap(box, e.box()):
                        if e.kind == "lever":
                            frontier.append((not lever, flipped, disk, taken, x, feet0, False))
                        elif e.kind == "gate_lever":
                            frontier.append((lever, not flipped, disk, taken, x, feet0, False))
                        elif e.kind == "disk" and not disk:
                            frontier.append((lever, flipped, True, taken, x, feet0, False))
                        elif e.kind == "laserdisk" and lasers.index(e) not in taken:
                            frontier.append((lever, flipped, disk, taken | {lasers.index(e)}, x, feet0, False))
                for how, b, walk in launches(world, x, feet0, seg):
                    path, res = flight(world, b, walk)
                    note_path(room, path, reached, world)
                    if res == "out":
                        reached["out"] = True
                    elif res == "landed":
                        d = any(overlap((px, py, 1, 1.5), e.box()) for (px, py) in path
                                for e in room.entities if e.kind == "disk")
                        got = {i for i, e in enumerate(lasers)
                               if any(overlap((px, py, 1, 1.5), e.box()) for (px, py) in path)}
                        frontier.append((lever, flipped, disk or d, taken | got, b.x, b.y + PLAYER_H, False))
            grabbed = {e.x for e in ladder_spots(room) if touches_segment(e, seg, feet0)}
            for how, b, walk in ladder_launches(world, [e for e in ladder_spots(room) if e.x in grabbed]):
                path, res = flight(world, b, walk)
                note_path(room, path, reached, world)
                if res == "landed":
                    frontier.append((lever, flipped, disk, taken, b.x, b.y + PLAYER_H, False))
                elif res == "out":
                    reached["out"] = True
    return reached


def touches_segment(ladder, seg, feet):
    # the player can grab a ladder it overlaps while standing on this floor
    box_y0, box_y1 = feet - PLAYER_H, feet
    if not (ladder.y < box_y1 and ladder.y + ladder.h > box_y0):
        return False
    return seg[0] - 0.5 <= ladder.x <= seg[1] + 0.5


def note_path(room, path, reached, world):
    marks = [e for e in room.entities if e.kind in ("door", "disk", "lever", "gate_lever", "laserdisk")]
    for (x, y) in path:
        box = (x, y, PLAYER_W, PLAYER_H)
        for e in marks:
            if not overlap(box, e.box()):
                continue
            if e.kind == "door":
                left = e.x == 0 and abs(x - e.x) <= 0.25
                right = e.x == room.w - 1 and abs(x + PLAYER_W - e.x - e.w) <= 0.25
                if left or right:
                    reached["doors"].add(e.props.get("door_name", ""))
                    if reached["state"][0]:
                        reached["exits_with_disk"].add(e.props.get("door_name", ""))
            elif e.kind == "laserdisk":
                reached["laserdisks"].add((e.x, e.y))
            elif e.kind in ("disk", "lever", "gate_lever"):
                reached[e.kind] = True


def segment(world, x, feet):
    """The walkable stretch of floor through (x, feet), as (first x, last x)."""
    if abs(feet - round(feet)) > 1e-3 and not world.solids:
        return None
    if not world.standable(x, feet):
        # a landing can end a hair off a sample point; search close by
        for dx in (0.05, -0.05, 0.1, -0.1):
            if world.standable(x + dx, feet):
                x += dx
                break
        else:
            return None
    lo = hi = x
    while lo - 0.05 >= 0 and world.standable(lo - 0.05, feet):
        lo -= 0.05
    while hi + 0.05 <= world.room.w - 1 and world.standable(hi + 0.05, feet):
        hi += 0.05
    return (round(lo, 2), round(hi, 2))


def frange(a, b, step):
    out = []
    x = a
    while x <= b + 1e-9:
        out.append(x)
        x += step
    if out and out[-1] < b:
        out.append(b)
    return out


def check_reach(rooms):
    problems = []
    for name, r in rooms.items():
        arrivals = [d for d in r.doors() if any(
            t.props.get("target_room") == name and t.props.get("target_door") == d.props.get("door_name")
            for o in rooms.values() for t in o.doors())]
        if name == "room_start":
            arrivals += [d for d in r.doors() if d.props.get("door_name") == "in"]
        for d in arrivals:
            got = reach(r, d)
            exits = sorted(x for x in got["doors"] if x != d.props.get("door_name"))
            wanted = sorted(e.props.get("door_name", "") for e in r.doors()
                            if e.props.get("target_room") and e is not d)
            line = "%s from %r: doors %s%s%s%s" % (
                r.file, d.props.get("door_name"), exits or "none",
                ", disk" if got["disk"] else "", ", lever" if got["lever"] else "",
                ", out into space" if got["out"] else "")
            print(line)
            for w in wanted:
                if w not in got["doors"]:
                    problems.append("%s: door %r cannot be reached from %r" % (r.file, w, d.props.get("door_name")))
            if any(e.kind == "disk" for e in r.entities) and not got["disk"]:
                problems.append("%s: the disk cannot be reached from %r" % (r.file, d.props.get("door_name")))
            if r.file == "room_end.xml" and not got["out"]:
                problems.append("%s: there is no way out into space" % r.file)
            missing = [e for e in r.entities if e.kind == "laserdisk" and (e.x, e.y) not in got["laserdisks"]]
            for e in missing:
                problems.append("%s: the laserdisk at (%d, %d) cannot be reached from %r"
                                % (r.file, e.x, e.y, d.props.get("door_name")))
    return problems


FIRST_ROOM, FIRST_DOOR, LAST_ROOM = "room_start", "in", "room_end"
HUD_SLOTS = 5


def check_route(rooms):
    """Follows the way round from the first room: in each room the one door
    that leads to a room not yet visited, taking every disk on the way (the
    disk gates count them), until the drift out of the last room."""
    problems = []
    name, door, disks, route = FIRST_ROOM, FIRST_DOOR, 0, []
    visited = set()
    while True:
        r = rooms.get(name)
        if r is None:
            return problems + ["route: room %r has no file" % name]
        arrival = [d for d in r.doors() if d.props.get("door_name") == door]
        if not arrival:
            return problems + ["route: %s has no door %r" % (r.file, door)]
        visited.add(name)
        route.append(name)
        got = reach(r, arrival[0], disks)
        has_disk = any(e.kind == "disk" for e in r.entities)
        if has_disk:
            if not got["disk"]:
                return problems + ["route: the disk of %s cannot be taken with %d disks" % (r.file, disks)]
            disks += 1
        if name == LAST_ROOM:
            if not got["out"]:
                problems.append("route: no way out into space from %s" % r.file)
            break
        exits = got["exits_with_disk"] if has_disk else got["doors"]
        onward = [d for d in r.doors() if d.props.get("door_name") in exits
                  and d.props.get("target_room") and d.props.get("target_room") not in visited]
        if len(onward) != 1:
            return problems + ["route: %s with %d disks has %d ways on (%s)" % (
                r.file, disks, len(onward), ", ".join(d.props.get("door_name", "") for d in onward) or "none")]
        name, door = onward[0].props["target_room"], onward[0].props.get("target_door", "")
    print("route: %s, out into space with %d disks" % (" -> ".join(route), disks))
    disk_rooms = sum(1 for r in rooms.values() if any(e.kind == "disk" for e in r.entities))
    if disks != disk_rooms or disks != HUD_SLOTS:
        problems.append("route: takes %d disks; the station has %d disk rooms and the counter %d slots"
                        % (disks, disk_rooms, HUD_SLOTS))
    return problems


def main():
    try:
        read_kinds(game_binary(sys.argv[1:]))
    except (OSError, subprocess.CalledProcessError) as e:
        print("problem: cannot ask the game for its entity kinds (%s); give it with --game BINARY" % e)
        return 1
    rooms = load_rooms()
    problems = check_format(rooms)
    if "--reach" in sys.argv[1:]:
        problems += check_reach(rooms)
        problems += check_route(rooms)
    for p in problems:
        print("problem:", p)
    print("%d rooms checked, %d problems" % (len(rooms), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
