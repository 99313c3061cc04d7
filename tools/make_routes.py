#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the committed routes under tests/routes/ by playing them.

  python3 tools/make_routes.py BINARY            # every route
  python3 tools/make_routes.py BINARY room_03    # one room's route only

Each room has a line of play (a function below) that crosses it from the
door the station's way arrives by to the door it leaves by. The line is run
twice: alone, from that door (tests/routes/<room>.txt, with the disks taken
before it given by --disks), and as part of the whole station from
room_start (tests/routes/station.txt). Moves wait for positions, not for step
numbers (tools/routelib.py), so the same line fits both starts. The header of
each file says how to replay it and what the replay must show.
"""

import hashlib
import inspect
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from routelib import ROOT, Route, RouteError, things  # noqa: E402

ROUTES = os.path.join(ROOT, "tests", "routes")


def frange(a, b, step=0.25):
    if b < a and step > 0:
        step = -step
    out = []
    while (a <= b + 1e-9) if step > 0 else (a >= b - 1e-9):
        out.append(round(a, 3))
        a += step
    return out


def on(x0, x1, floor):
    """A landing test: standing on the ground over the cells x0 to x1 of the
    floor whose top is row floor."""
    return lambda l: (l["player"]["on_ground"] and x0 - 0.9 <= l["player"]["x"] <= x1 + 0.9
                      and abs(l["player"]["y"] + 1.5 - floor) < 0.05)


def has_disks(n):
    return lambda l: l["collected"] >= n


def past(x):
    """Left of x, alive."""
    return lambda l: l["player"]["x"] <= x


def beyond(x):
    return lambda l: l["player"]["x"] >= x


def timed(r, move, ok, waits=range(0, 160, 4), limit=400):
    """Waits some steps, plays move, and keeps the first wait after which
    ok comes true with the player alive all along (for cannons and crawlers)."""
    def attempt(w):
        def go():
            r.wait(w)
            move()
            return r._jump_test(ok, limit)
        return go
    return r.first_that_works([attempt(w) for w in waits], "a moment to go")


def cross_start(r):
    r.walk("d")
    r.to_x(20.5)
    r.jump()                               # a running hop over the first block
    r.landed()
    r.jump_from(frange(30, 31.5), lambda l: l["player"]["on_ground"] and l["player"]["x"] > 35)  # over the box


def cross_01(r):
    r.walk("d")
    r.jump_from(frange(3, 6.5), beyond(9.5))                        # over the barrel
    r.stand_jump_from(frange(25, 26.5), on(12, 24, 10))             # a standing jump drifts back onto ledge A
    r.stand_jump_from(frange(24.5, 22), on(14, 22, 6))              # and again onto ledge B
    r.run_jump_from("d", 15, frange(19, 22), on(26, 33, 6))         # a running hop from B onto C
    r.walk("d")


def cross_02(r):
    r.goto(12)
    r.climb("w", 3.4)                      # up the ladder to the deck
    r.walk("d")


def cross_aim(r):
    r.walk("d")
    r.to_x(9.5)                            # off the ledge into the pit
    r.release()
    r.landed()
    r.goto(17)
    r.climb("w", 9.3)
    r.aim(0.75, -0.66)                     # up and to the right
    r.wait(2)
    r.jump()
    r.aim(0, 0)
    r.landed()
    r.walk("d")


def cross_aim_keys(r):
    """room_aim with the keyboard alone: the aim key held on the ladder, the
    side chosen with d and the aim turned flatter with s, then the jump."""
    r.walk("d")
    r.to_x(9.5)
    r.release()
    r.landed()
    r.goto(17)
    r.climb("w", 9.3)

    def attempt(flatter):
        def go():
            r.down("left shift")
            r.down("d")
            r.wait(1)
            r.up("d")
            if flatter:
                r.down("s")
                r.wait(flatter)
                r.up("s")
            r.jump()
            r.up("left shift")
            return r._jump_test(on(20, 30, 11), 300)
        return go
    r.first_that_works([attempt(n) for n in range(0, 12)], "a keyboard aim")
    r.walk("d")


def cross_03(r):
    r.goto(24.2)
    r.use()                                # the lever: the spin weakens
    r.stand_jump_from(frange(22, 18, -0.5), on(1, 18, 8))
    r.goto(9)                              # the disk
    r.walk("a")


def cross_lever_well(r):
    r.goto(29.2)
    r.use()                                # the weak spin
    r.stand_jump_from(frange(28, 24, -0.5), on(14, 24, 20))
    r.stand_jump_from(frange(24.5, 18, -0.5), on(7, 17, 14))
    r.stand_jump_from(frange(17.5, 10, -0.5), on(1, 9, 8))
    r.walk("a")


def cross_04(r):
    r.goto(15.2)
    r.use()                                # the gate lever swaps the gates
    r.walk("a")


def cross_spikes(r):
    r.stand_jump_from(frange(38.2, 39.5), lambda l: l["player"]["on_ground"] and l["player"]["x"] < 34)
    r.run_jump_from("a", 33, frange(26.5, 25, -0.25), lambda l: l["player"]["on_ground"] and l["player"]["x"] < 11)
    r.walk("a")


def cross_spoke(r):
    def ground_left_of(x):
        return lambda l: l["player"]["on_ground"] and l["player"]["x"] < x

    def ground_right_of(x):
        return lambda l: l["player"]["on_ground"] and l["player"]["x"] > x

    def up(ladder_x, top, side):
        r.goto(ladder_x + 0.1 if ladder_x < 10 else ladder_x - 0.02)
        r.climb("w", top - 1.6)
        r.walk(side)
        r.wait(3)
        r.release()
        r.landed()
    r.stand_jump_from(frange(11.2, 12.6, 0.2), ground_left_of(7.2))
    up(2, 42, "d")
    r.run_jump_from("d", 4, frange(8, 9.6, 0.2), ground_right_of(13.1))
    up(22, 34, "a")
    r.stand_jump_from(frange(15.2, 16.6, 0.2), ground_left_of(11.2))
    up(2, 26, "d")
    r.run_jump_from("d", 4, frange(7, 8.6, 0.2), ground_right_of(12.1))
    up(22, 18, "a")
    r.stand_jump_from(frange(16.2, 17.6, 0.2), ground_left_of(12.2))
    r.goto(2.1)
    r.climb("w", 8.4)
    r.walk("a")


def cross_05(r):
    r.stand_jump_from(frange(17, 19), has_disks(r.disks_now() + 1))
    r.walk("a")


def cross_gate_yard(r):
    r.goto(54.2)
    r.use()                                # weak
    r.stand_jump_from(frange(53, 50, -0.5), on(40, 50, 18))
    r.goto(47.2)
    r.use()                                # the gate opens
    r.goto(33.2)
    r.use()                                # strong again, for the low ceiling
    r.stand_jump_from(frange(24.2, 26.5), lambda l: l["player"]["on_ground"] and l["player"]["x"] < 20)
    r.goto(12.2)
    r.use()                                # weak, for the exit shelf
    r.stand_jump_from(frange(12.2, 16), on(1, 8, 12))
    r.walk("a")


def cross_06(r):
    n = r.disks_now()
    r.run_jump_from("a", 30, frange(27, 23, -0.25), lambda l: l["collected"] > n and l["player"]["on_ground"])
    r.walk("a")


def crawler_clear(x0, x1, y0, y1):
    """No crawler with its box in the given cells' span (rows y0 to y1)."""
    def ok(l):
        for e in things(l, "enemy"):
            if y0 <= e["y"] <= y1 and e["x"] + 1 > x0 and e["x"] < x1:
                return False
        return True
    return ok


def crawler_on(row):
    """The x of the first crawler standing on the deck whose top is row."""
    def x(l):
        for e in things(l, "enemy"):
            if abs(e["y"] + 1 - row) < 0.1:
                return e["x"]
        return None
    return x


def heading(crawler_x, side, where):
    """A test that the crawler moves toward side ("a" left, "d" right) and
    where(x) holds."""
    last = [None]

    def ok(l):
        x = crawler_x(l)
        before, last[0] = last[0], x
        if x is None or before is None or x == before:
            return False
        return (x < before) == (side == "a") and where(x)
    return ok


def cross_crawler_shafts(r):
    r.entities = True
    middle, top = crawler_on(14), crawler_on(8)
    r.goto(39.1)
    r.climb("w", 13.2)
    # Onto the deck behind the crawler as it walks away from the ladder ...
    r.until(heading(middle, "a", lambda x: x < 28), 1500, "the crawler walking off")
    r.climb("w", 12.4)
    r.walk("a")
    r.to_x(31)
    r.settle()
    # ... and over it when it comes back.
    r.until(heading(middle, "d", lambda x: x > 24), 900, "the crawler coming back")
    r.jump()
    r.landed()
    r.goto(21.1)
    r.climb("w", 6.4)
    # The top deck: a running leap over its crawler to the door.
    def go():
        r.walk("a")
        r.wait(3)
        r.to_x(18)
        r.jump()
    timed(r, go, lambda l: l["room"] != "room_crawler_shafts" or l["player"]["x"] < 1.5,
          waits=range(0, 400, 8))
    r.entities = False
    r.walk("a")


def cross_spin_locks(r):
    r.goto(35.2)
    r.use()                                # weak: up to the first ledge
    r.stand_jump_from(frange(33, 37, 0.5), on(16, 30, 26))
    r.goto(29.2)
    r.use()                                # strong, under the hanging spikes
    r.stand_jump_from(frange(26.2, 28.5), lambda l: l["player"]["on_ground"] and l["player"]["x"] < 22.2)
    r.goto(17.2)
    r.use()                                # weak again, clear of the spikes
    r.stand_jump_from(frange(16.1, 16.9, 0.2), on(1, 13, 20))
    r.walk("a")


def cross_ring_duct(r):
    r.entities = True
    r.stand_jump_from(frange(17.2, 19.5), lambda l: l["player"]["on_ground"] and l["player"]["x"] < 13.2)
    r.goto(5.1)
    r.climb("w", 28.4)
    r.walk("d")
    r.wait(3)
    r.release()
    r.landed()
    r.walk("d")
    r.jump_from(frange(13.5, 16.5), lambda l: l["player"]["on_ground"] and l["player"]["x"] > 21.2)
    r.goto(28.1)
    r.climb("w", 20.4)
    r.walk("a")
    r.wait(3)
    r.release()
    r.landed()
    r.settle()
    # Deck B: a running leap over its crawler, as soon as it is safe.
    def leap():
        r.walk("a")
        r.to_x(25.5)
        r.jump()
        r.landed()
        r.goto(4.1)
    timed(r, leap, lambda l: l["player"]["x"] < 4.5 and l["player"]["on_ground"], waits=range(0, 900, 10))
    r.goto(4.1)
    r.climb("w", 12.4)
    r.walk("d")
    r.wait(3)
    r.release()
    r.landed()

    def go():
        r.goto(26.1)
        r.climb("w", 6.4)
    timed(r, go, lambda l: l["player"]["y"] <= 6.5, waits=range(0, 200, 5), limit=200)
    r.walk("a")
    r.wait(3)
    r.release()
    r.landed()
    r.stand_jump_from(frange(13.3, 15.5), lambda l: l["player"]["on_ground"] and l["player"]["x"] < 9.2)
    r.entities = False
    r.walk("a")


def cross_07(r):
    n = r.disks_now()
    r.goto(23.5)

    def move():
        r.jump()
    timed(r, move, lambda l: l["collected"] > n and l["player"]["on_ground"])
    def on_to_gate():
        r.walk("a")
    timed(r, on_to_gate, past(4), waits=range(0, 140, 4))


def rockets_then(r, x_from, move_ok_x=1.5):
    """Waits for a gap between the rockets, then walks left to the door."""
    def go():
        r.walk("a")
    timed(r, go, lambda l: l["room"] != r.here, waits=range(0, 200, 5), limit=600)


def cross_rocket_lever(r):
    r.here = "room_rocket_lever"
    r.stand_jump_from(frange(22.5, 24), lambda l: l["player"]["on_ground"] and l["player"]["x"] < 19.5)
    rockets_then(r, 18)


def to_archive(r):
    r.goto(33.1)
    r.climb("w", 6.4)
    r.walk("d")


def archive(r):
    r.goto(8.2)
    r.use()                                # the keeper's page
    r.wait(20)
    r.use()
    r.walk("a")


def from_archive(r):
    r.walk("a")
    r.to_x(33)                             # off the deck, down to the floor
    r.release()
    r.landed()
    cross_rocket_lever(r)


def cross_08(r):
    r.entities = True
    r.stand_jump_from(frange(24, 26), lambda l: laserdisks(1)(l) and on(18, 22, 9)(l))
    r.run_jump_from("a", 22, frange(21, 16, -0.25), lambda l: laserdisks(3)(l) and l["player"]["on_ground"])
    r.entities = False
    r.walk("a")


def laserdisks(n):
    return lambda l: sum(1 for e in things(l, "laserdisk") if e["collected"]) >= n


def cross_laser_yard(r):
    r.entities = True
    r.here = "room_laser_yard"
    r.goto(44.2)
    r.use()                                # weak
    r.stand_jump_from(frange(41, 46, 0.5), on(36, 40, 13))
    # Up through the perch's laserdisk and a weak drift on to the next perch.
    r.stand_jump_from(frange(38.5, 36, -0.25), lambda l: laserdisks(1)(l) and on(23, 26, 13)(l))
    r.goto(24.2)
    r.use()                                # strong
    r.stand_jump_from(frange(23.2, 26.5), lambda l: laserdisks(2)(l) and on(15, 18, 13)(l))
    r.stand_jump_from(frange(15.2, 18), lambda l: laserdisks(3)(l) and l["player"]["on_ground"])

    def go():
        r.walk("a")
        r.to_x(9.6)
        r.jump()
    timed(r, go, lambda l: l["room"] != r.here, waits=range(0, 240, 6), limit=300)
    r.entities = False


def cross_walkers(r):
    r.walk("a")


def cross_00(r):
    r.walk("a")
    r.jump_from(frange(31.5, 33, 0.25), past(27))                   # over the box and the barrel
    r.goto(14.2)
    r.use()
    r.stand_jump_from(frange(14.2, 16), on(2, 9, 5))
    r.walk("a")


def big_past_rockets(r, then, ok):
    """From the east door over the spikes while the rockets allow, then on."""
    r.here = "room_big"

    def go():
        r.goto(50.6)
        r.jump()
        r.landed()
        then()
    timed(r, go, ok, waits=range(0, 240, 5))


def big_up_and_out(r):
    r.goto(39.2)
    r.use()                                # weak
    r.stand_jump_from(frange(38, 41, 0.25), on(24, 36, 22))
    r.stand_jump_from(frange(24.2, 26, 0.2), on(13, 21, 16))
    r.goto(12.1)
    r.climb("w", 8.4)
    r.walk("a")
    r.wait(3)
    r.release()
    r.landed()
    r.goto(10.2)
    r.use()                                # the gate
    r.walk("a")


def cross_big(r):
    big_past_rockets(r, lambda: r.walk("a"), lambda l: l["player"]["x"] < 41)
    big_up_and_out(r)


def to_observatory(r):
    def climb():
        r.goto(43.1)
        r.down("w")
    big_past_rockets(r, climb, lambda l: l["player"]["y"] < 12)
    r.climb("w", 8.4)
    r.walk("d")


def observatory(r):
    r.goto(10.2)
    r.use()                                # the view
    r.wait(20)
    r.use()
    r.walk("a")


def from_observatory(r):
    r.goto(43.3)                           # the deck's edge, by the ladder
    r.climb("s", 25.9)
    r.landed()
    big_up_and_out(r)


def cross_airlock(r):
    r.walk("a")


def cross_end_0(r):
    r.walk("a")


def cross_end(r):
    r.walk("a")
    r.jump_from(frange(16, 12, -0.5), lambda l: l["player"]["x"] < 0, limit=200)
    r.release()


# Rooms whose line takes a disk.
DISK_ROOMS = ("room_03", "room_05", "room_06", "room_07", "room_00")

# The way round the station: (room, arrival door, line of play, next room,
# and for a room the way passes twice, the line that crosses it alone).
WAY = [
    ("room_start", "in", cross_start, "room_01"),
    ("room_01", "west", cross_01, "room_02"),
    ("room_02", "west", cross_02, "room_aim"),
    ("room_aim", "west", cross_aim, "room_03"),
    ("room_03", "west_low", cross_03, "room_lever_well"),
    ("room_lever_well", "east", cross_lever_well, "room_04"),
    ("room_04", "east", cross_04, "room_spikes"),
    ("room_spikes", "east", cross_spikes, "room_spoke"),
    ("room_spoke", "east", cross_spoke, "room_05"),
    ("room_05", "east", cross_05, "room_gate_yard"),
    ("room_gate_yard", "east", cross_gate_yard, "room_06"),
    ("room_06", "east", cross_06, "room_spin_locks"),
    ("room_spin_locks", "east", cross_spin_locks, "room_crawler_shafts"),
    ("room_crawler_shafts", "east", cross_crawler_shafts, "room_07"),
    ("room_07", "east", cross_07, "room_rocket_lever"),
    ("room_rocket_lever", "east", to_archive, "room_archive", cross_rocket_lever),
    ("room_archive", "west", archive, "room_rocket_lever"),
    ("room_rocket_lever", "archive", from_archive, "room_08", False),
    ("room_08", "east", cross_08, "room_laser_yard"),
    ("room_laser_yard", "east", cross_laser_yard, "room_ring_duct"),
    ("room_ring_duct", "east", cross_ring_duct, "room_walkers"),
    ("room_walkers", "east", cross_walkers, "room_00"),
    ("room_00", "east", cross_00, "room_big"),
    ("room_big", "east", to_observatory, "room_observatory", cross_big),
    ("room_observatory", "west", observatory, "room_big"),
    ("room_big", "observatory", from_observatory, "room_airlock", False),
    ("room_airlock", "east", cross_airlock, "room_end_0"),
    ("room_end_0", "east", cross_end_0, "room_end"),
    ("room_end", "east", cross_end, None),
]


# The same way with the keyboard alone: every aimed jump made with the aim key.
KEYBOARD_LINES = {cross_aim: cross_aim_keys}
KEYBOARD_WAY = [(w[0], w[1], KEYBOARD_LINES.get(w[2], w[2])) + tuple(w[3:]) for w in WAY]
# With a pad the lines of the whole way stand as they are: the stick aims.


def forward(room):
    """The room the way leaves room for in the end."""
    return [w[3] for w in WAY if w[0] == room][-1]


CACHE = os.path.join(tempfile.gettempdir(), "pelmora-routes-cache.json")


def cached(key, make):
    """Lines already played for the same room file, line and start are kept
    between runs in a scratch file, so that one changed room is quick."""
    try:
        with open(CACHE) as f:
            cache = json.load(f)
    except (OSError, ValueError):
        cache = {}
    if key in cache:
        r = Route(*cache[key]["args"])
        r.events = [tuple(e) for e in cache[key]["events"]]
        r.t = cache[key]["t"]
        return r
    r = make()
    cache[key] = {"args": [r.binary, r.workdir, r.room, r.door, r.collected, r.device], "events": r.events,
                  "t": r.t}
    with open(CACHE, "w") as f:
        json.dump(cache, f)
    return r


def play(binary, room, door, line, next_room, collected, device="keys"):
    with open(os.path.join(ROOT, "rooms", room + ".xml"), "rb") as f:
        room_text = f.read()
    own_text = (inspect.getsource(line) + inspect.getsource(sys.modules["routelib"])).encode()
    key = hashlib.sha1(room_text + own_text + repr((binary, os.path.getmtime(binary), door, line.__name__,
                                                       next_room, collected, device)).encode()).hexdigest()
    return cached(key, lambda: play_now(binary, room, door, line, next_room, collected, device))


def play_now(binary, room, door, line, next_room, collected, device):
    r = Route(binary, ROOT, room, door, collected, device)
    r.line_name, r.searches = line.__name__, 0
    r.settle()
    line(r)
    if next_room:
        r.room_is(next_room)
    else:
        r.until(lambda l: l["finished"], 2000, "the drift out")
    r.release()
    return r


def header(title, room, door, collected, steps, visits, disks, end):
    lines = [title, ""]
    if room:
        lines += ["room: " + room, "door: " + door]
    if collected:
        lines.append("collected: " + " ".join(collected))
    lines += ["steps: %d" % steps, "visits: " + " ".join(visits), "disks: %d" % disks, "end: " + end]
    return lines


def write_alone_route(alone, room, door, next_room, collected):
    end = alone.state()
    title = "Crosses %s from door %s %s." % (room, door, "into " + next_room if next_room else "out into space")
    head = header(title, room, door, collected, alone.t + 5, [x for x in (room, next_room) if x],
                  end["collected"], "in " + next_room if next_room else "finished")
    with open(os.path.join(ROUTES, room + ".txt"), "w") as f:
        f.write(alone.script(head))
    return alone.t


def play_way(binary, way, only=(), write=True, device="keys"):
    """Plays each room of the way alone, from its arrival door with the disks
    the way has given by then, and (when write) writes its room route. The
    station's own lines are played alone too (a room the way passes twice has
    a line for each pass), to be joined up by join_station."""
    collected = []
    segments = []
    for room, door, line, next_room, *alone in way:
        taken = [room] if room in DISK_ROOMS and room not in collected else []
        if only and room not in only:
            collected += taken
            continue
        seg = play(binary, room, door, line, next_room, collected, device)
        if write:
            if alone:
                if alone[0] is not False:
                    write_alone_route(play(binary, room, door, alone[0], forward(room), collected),
                                      room, door, forward(room), collected)
            else:
                write_alone_route(seg, room, door, next_room, collected)
        print("%-20s %5d steps alone, disks %d -> %d" % (room, seg.t, len(collected), seg.state()["collected"]),
              flush=True)
        segments.append(seg)
        collected += taken
    return segments


def join_station(binary, way, segments, name, title, extra=(), device="keys"):
    """The whole station: each line as it played alone, from the step its room
    is entered. Where a room comes out differently on the way (the player
    arrives moving), its line is played again from there."""
    station = Route(binary, ROOT, device=device)
    for (room, door, line, next_room, *_), seg in zip(way, segments):
        station.room_is(room, 3000)
        entry = station.t - 1
        station.note("%s: from door %s to %s" % (room, door, next_room or "space"))
        snap = station.snapshot()
        for step, text in seg.events:
            station.events.append((entry + step, text))
        station._cache = None
        station.t = entry + seg.t
        ok = False
        try:
            end = station.state()
            want = seg.state()
            lines = station.run(station.t)[entry:]
            ok = (end["room"] == want["room"] and end["collected"] == want["collected"]
                  and all(l["player"]["alive"] for l in lines) and (next_room or end["finished"]))
        except RouteError:
            pass
        how = "as alone"
        if not ok:
            station.restore(snap)
            station.settle()
            station.line_name, station.searches = line.__name__, 0
            line(station)
            if next_room:
                station.room_is(next_room)
            station.release()
            how = "played again"
        print("%-20s entered at %5d, left at %5d (%s)" % (room, entry, station.t, how), flush=True)
    end = next((l for l in station.run(station.t + 2000) if l["finished"]), None)
    if not end:
        raise RouteError("the station route does not end in the drift out")
    station.t = end["step"] + 1
    visits = [w[0] for w in way]
    head = header(title, None, None, [], station.t + 5, visits, end["collected"], "finished") + list(extra)
    with open(os.path.join(ROUTES, name + ".txt"), "w") as f:
        f.write(station.script(head))
    print("%s: %d steps, %d rooms, %d disks" % (name, station.t, len(set(visits)), end["collected"]))


def main():
    binary = os.path.abspath(sys.argv[1])
    only = sys.argv[2:]
    os.makedirs(ROUTES, exist_ok=True)
    # "station_keyboard" or "station_pad" alone writes only that station.
    one_device = only if only in (["station_keyboard"], ["station_pad"]) else []
    if one_device:
        only = []
    else:
        segments = play_way(binary, WAY, only)
        if only:
            return
        join_station(binary, WAY, segments, "station",
                     "Plays the whole station, from room_start to the drift out of room_end.")
    if one_device != ["station_pad"]:
        segments = play_way(binary, KEYBOARD_WAY, write=False)
        join_station(binary, KEYBOARD_WAY, segments, "station_keyboard",
                     "Plays the whole station with the keyboard alone (key events only), from room_start to "
                     "the drift out of room_end.", ["input: keys"])
    if one_device != ["station_keyboard"]:
        segments = play_way(binary, WAY, write=False, device="pad")
        join_station(binary, WAY, segments, "station_pad",
                     "Plays the whole station with a pad alone (pad buttons and sticks, first bindings), from "
                     "room_start to the drift out of room_end.", ["input: pad"], device="pad")


if __name__ == "__main__":
    try:
        main()
    except RouteError as e:
        sys.exit("route: %s" % e)
