#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts a whole-station route into one route per room.

  python3 tools/split_route.py [BINARY] [ROUTE]      # defaults: build/pelmora tests/routes/station.txt

Replays ROUTE headless, notes where the player was at each step, and writes
tests/routes/<room>.txt for every room it crossed: the events from the
arrival in the room until a little after the next arrival, moved to start at
step 0, with the keys held at the arrival pressed at step 0 and a header that
starts the run at the room's arrival door with the disks taken before it.
Each new file is replayed at once; when it does not reach the same end, the
cut is moved a step or two and tried again, and a room that still fails is
reported and not written. Existing routes are only replaced with --force.
"""

import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TAIL = 20  # steps kept after the arrival in the next room


def read_route(path):
    events = []
    for line in open(path):
        body = line.split("#", 1)[0].strip()
        if body:
            step, rest = body.split(None, 1)
            events.append((int(step), rest))
    return events


def header_value(path, key):
    for line in open(path):
        s = line.strip()
        if s and not s.startswith("#"):
            break
        s = s.lstrip("#").strip()
        if s.startswith(key + ":"):
            return s[len(key) + 1:].strip()
    return ""


def simulate(binary, route, args, steps):
    with tempfile.NamedTemporaryFile("r", suffix=".jsonl") as trace:
        cmd = [binary, "--simulate", "--steps", str(steps), "--input", route, "--trace", trace.name] + args
        subprocess.run(cmd, cwd=ROOT, check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, PELMORA_HEADLESS="1"))
        return [json.loads(line) for line in open(trace.name)]


def legs(trace):
    """(room, door, first step, last step, disks before, rooms with disks before) per room visited."""
    out = []
    taken = []
    for t in trace:
        if not out or out[-1]["room"] != t["room"]:
            out.append({"room": t["room"], "door": t["door"], "first": t["step"], "before": len(taken),
                        "taken": list(taken)})
        out[-1]["last"] = t["step"]
        if t["collected"] > len(taken):
            taken.append(t["room"])
    return out


def cut(events, start, end):
    """The events of [start, end), from step 0: the keys held at the cut pressed first."""
    held = []
    body = []
    for step, what in events:
        if step < start:
            words = what.split()
            if words[:2] == ["key", "down"] and words[2] not in held:
                held.append(words[2])
            elif words[:2] == ["key", "up"] and words[2] in held:
                held.remove(words[2])
        elif step < end:
            body.append((step - start, what))
    # A key held at the cut and let go at once is no press at all.
    released = {w.split()[2] for s, w in body if s <= 0 and w.startswith("key up ")}
    body = [(s, w) for s, w in body if not (s <= 0 and w.startswith("key up ") and w.split()[2] in held)]
    return [(0, "key down " + k) for k in held if k not in released] + [(max(s, 0), w) for s, w in body]


def write(path, leg, next_leg, finished, events):
    visits = leg["room"] + ("" if finished else " " + next_leg["room"])
    steps = leg["last"] - leg["first"] + 1 + (0 if finished else TAIL)
    with open(path, "w") as f:
        f.write("# Crosses %s from door %s%s.\n" % (
            leg["room"], leg["door"], " and drifts out into space" if finished else " into " + next_leg["room"]))
        f.write("# Cut from the whole-station route by tools/split_route.py; retime by hand or cut again.\n#\n")
        f.write("# room: %s\n# door: %s\n" % (leg["room"], leg["door"]))
        if leg["taken"]:
            f.write("# collected: %s\n" % " ".join(leg["taken"]))
        f.write("# steps: %d\n# visits: %s\n# disks: %d\n# end: %s\n\n" % (
            steps, visits, next_leg["before"] if not finished else leg["after"],
            "finished" if finished else "in " + next_leg["room"]))
        for step, what in events:
            f.write("%d %s\n" % (step, what))


def passes(binary, path):
    return subprocess.run(["bash", "tests/scripts/routes.sh", binary, tempfile.gettempdir(), path], cwd=ROOT,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def main():
    args = [a for a in sys.argv[1:] if a != "--force"]
    force = "--force" in sys.argv[1:]
    binary = os.path.abspath(args[0] if args else os.path.join(ROOT, "build", "pelmora"))
    route = os.path.abspath(args[1] if len(args) > 1 else os.path.join(ROOT, "tests", "routes", "station.txt"))
    steps = int(header_value(route, "steps") or "100000")
    trace = simulate(binary, route, [], steps)
    events = read_route(route)
    visited = legs(trace)
    visited[-1]["after"] = trace[-1]["collected"]
    bad = 0
    for i, leg in enumerate(visited):
        finished = i + 1 == len(visited)
        if not finished and any(l["room"] == leg["room"] for l in visited[:i]):
            continue  # a room crossed twice keeps the route of its first crossing
        path = os.path.join(ROOT, "tests", "routes", leg["room"] + ".txt")
        if os.path.exists(path) and not force:
            continue
        next_leg = visited[i + 1] if not finished else leg
        end = next_leg["first"] + TAIL if not finished else leg["last"] + 1
        for shift in (0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5):
            write(path, leg, next_leg, finished, cut(events, leg["first"] + shift, end))
            if passes(binary, path):
                print("wrote %s" % os.path.relpath(path, ROOT))
                break
        else:
            os.remove(path)
            print("%s: no cut of the route crosses it alone; write its route by hand" % leg["room"])
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
