# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes input scripts for `pelmora --simulate` by playing them.

A route is written as moves ("hold d until x >= 12, then jump") rather than
as step numbers: each wait runs the game headless from the start with the
script so far and finds the first step at which the condition holds, so a
route keeps working when a room's layout shifts by a cell. The result is a
plain input script with fixed steps, which the game replays exactly.
"""

import json
import os
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class RouteError(Exception):
    pass


MEMO = {}

# A pad route plays the same moves with the first pad bindings: the left
# stick walks and climbs, A jumps, X uses. The key names the moves are
# written with stand for these.
PAD_AXES = {"a": (0, -1), "d": (0, 1), "w": (1, -1), "s": (1, 1)}
PAD_BUTTONS = {"space": 0, "e": 2}


class Route:
    def __init__(self, binary, workdir, room=None, door=None, collected=(), device="keys"):
        self.binary, self.workdir = binary, workdir
        self.device = device      # "keys" or "pad"
        self.room, self.door, self.collected = room, door, list(collected)
        self.events = []          # (step, text)
        self.comments = {}        # step -> comment written before that step's events
        self.t = 0                # the step the next event is delivered before
        self.held = set()
        self._cache = None
        self.last = None          # trace line of the step before self.t
        self.entities = False     # trace the room's entities too (slower)
        self.line_name, self.searches = "", 0

    # ------------------------------------------------------------ inputs
    def note(self, text):
        self.comments.setdefault(self.t, []).append(text)

    def down(self, key):
        if key not in self.held:
            self.held.add(key)
            self._press(key, True)

    def up(self, key):
        if key in self.held:
            self.held.discard(key)
            self._press(key, False)

    def _press(self, key, down):
        self._cache = None
        if self.device == "keys":
            self.events.append((self.t, "key %s %s" % ("down" if down else "up", key)))
        elif key in PAD_BUTTONS:
            self.events.append((self.t, "pad button %s %d" % ("down" if down else "up", PAD_BUTTONS[key])))
        elif key in PAD_AXES:
            axis = PAD_AXES[key][0]
            value = sum(v for k, (a, v) in PAD_AXES.items() if a == axis and k in self.held)
            text = "pad axis %d %d" % (axis, value)
            # Letting go of one side and pushing the other in the same step is
            # one move of the stick.
            last = self.events[-1] if self.events else None
            if last and last[0] == self.t and last[1].startswith("pad axis %d " % axis):
                self.events[-1] = (self.t, text)
            else:
                self.events.append((self.t, text))
        else:
            raise RouteError("no pad control stands for the key '%s'" % key)

    def release(self):
        for k in sorted(self.held):
            self.up(k)

    def tap(self, key):
        """Press and let go one step later; the step moves on by one."""
        self.down(key)
        self.wait(1)
        self.up(key)

    def jump(self):
        self.tap("space")

    def use(self):
        self.tap("e")

    def walk(self, side):
        """Hold a or d (and let go of the other)."""
        other = {"a": "d", "d": "a"}[side]
        self.up(other)
        self.down(side)

    # ------------------------------------------------------------ running
    def script(self, header=()):
        lines = ["# " + h for h in header]
        by_step = {}
        for step, text in self.events:
            by_step.setdefault(step, []).append(text)
        for step in sorted(set(by_step) | set(self.comments)):
            for c in self.comments.get(step, []):
                lines.append("# " + c)
            for text in by_step.get(step, []):
                lines.append("%d %s" % (step, text))
        return "\n".join(lines) + "\n"

    def command(self, steps, input_file, trace_file):
        cmd = [self.binary, "--simulate", "--steps", str(steps), "--input", input_file, "--trace", trace_file]
        if self.room:
            cmd += ["--room", self.room]
        if self.door is not None:
            cmd += ["--door", self.door]
        if self.collected:
            cmd += ["--collected", ",".join(self.collected)]
        if self.entities:
            cmd += ["--trace-entities"]
        return cmd

    def run(self, steps):
        if self._cache and self._cache[0] >= steps:
            return self._cache[1][:steps]
        with tempfile.TemporaryDirectory() as tmp:
            inp, trace = os.path.join(tmp, "in.txt"), os.path.join(tmp, "trace.jsonl")
            with open(inp, "w") as f:
                f.write(self.script())
            env = dict(os.environ, PELMORA_HEADLESS="1", SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
            p = subprocess.run(self.command(steps, inp, trace), cwd=self.workdir, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if p.returncode != 0:
                raise RouteError("simulate failed: " + p.stderr)
            with open(trace) as f:
                lines = [json.loads(l) for l in f if l.strip()]
        self._cache = (steps, lines)
        return lines

    def until(self, cond, limit=1500, what="condition"):
        """Runs on with the keys as held until cond(trace line) holds after a
        step; the next event goes before the step after it."""
        lines = self.run(self.t + limit)
        for line in lines[self.t:]:
            if cond(line):
                self.t = line["step"] + 1
                self.last = line
                return line
        end = lines[-1] if lines else None
        with open("/tmp/route_failed.txt", "w") as f:
            f.write(self.script())
        raise RouteError("%s not reached by step %d; last: %s" % (what, self.t + limit, json.dumps(end)))

    def wait(self, n):
        self.t += n
        lines = self.run(self.t)
        self.last = lines[self.t - 1] if self.t >= 1 and len(lines) >= self.t else None

    def state(self):
        if self.t == 0:
            return None
        lines = self.run(self.t)
        self.last = lines[-1]
        return self.last

    # ------------------------------------------------------------ conditions
    def to_x(self, x, limit=1500):
        p = self.state()["player"]
        if p["x"] < x:
            return self.until(lambda l: l["player"]["x"] >= x, limit, "x >= %g" % x)
        return self.until(lambda l: l["player"]["x"] <= x, limit, "x <= %g" % x)

    def landed(self, limit=400):
        self.wait(1)
        return self.until(lambda l: l["player"]["on_ground"] or l["player"]["ladder"], limit, "landing")

    def settle(self, limit=400):
        """Let go of everything and wait until standing still on the ground."""
        self.release()
        return self.until(lambda l: l["player"]["on_ground"] and abs(l["player"]["vx"]) < 0.01, limit, "standing")

    def room_is(self, name, limit=1500):
        return self.until(lambda l: l["room"] == name, limit, "room " + name)

    def y_above(self, y, limit=400):
        return self.until(lambda l: l["player"]["y"] <= y, limit, "y <= %g" % y)

    def y_below(self, y, limit=400):
        return self.until(lambda l: l["player"]["y"] >= y, limit, "y >= %g" % y)

    # ------------------------------------------------------------ ladders
    def aim(self, x, y):
        """The right stick's aim, used by a jump off a ladder."""
        self.events.append((self.t, "pad axis 4 %g" % x))
        self.events.append((self.t, "pad axis 3 %g" % y))
        self._cache = None

    def climb(self, key, y, limit=600):
        """Hold w or s until the player's top reaches row y (or gets on the ladder)."""
        self.down(key)
        if key == "w":
            line = self.until(lambda l: l["player"]["y"] <= y, limit, "climbed to y %g" % y)
        else:
            line = self.until(lambda l: l["player"]["y"] >= y, limit, "climbed down to y %g" % y)
        self.up(key)
        return line

    # ------------------------------------------------------------ searching
    def snapshot(self):
        return (list(self.events), dict((k, list(v)) for k, v in self.comments.items()), self.t,
                set(self.held), self.last)

    def restore(self, snap):
        self.events, comments, self.t, held, self.last = snap
        self.events = list(self.events)
        self.comments = dict((k, list(v)) for k, v in comments.items())
        self.held = set(held)
        self._cache = None

    def first_that_works(self, tries, what="a way through"):
        """tries: functions that each play a move and return whether it
        worked (raising RouteError counts as not). The first that works is
        kept."""
        snap = self.snapshot()
        # The try that worked at this point of the line last time goes first:
        # the same line played again (alone, then in the whole station) mostly
        # takes the same one.
        key = (self.line_name, self.searches)
        self.searches += 1
        order = list(range(len(tries)))
        if key in MEMO and MEMO[key] < len(tries):
            order.remove(MEMO[key])
            order.insert(0, MEMO[key])
        for i in order:
            try:
                if tries[i]():
                    MEMO[key] = i
                    return True
            except RouteError:
                pass
            self.restore(snap)
        raise RouteError("no try found %s at step %d" % (what, self.t))

    def jump_from(self, xs, ok, limit=300):
        """Keeps walking as held and jumps at the first x of xs after which
        ok(trace line) comes true within limit steps while alive."""
        def attempt(x):
            def go():
                self.to_x(x)
                self.jump()
                return self._jump_test(ok, limit)
            return go
        return self.first_that_works([attempt(x) for x in xs], "a jump")

    def goto(self, x, limit=1500):
        """Walks to x and stands still there."""
        p = self.state()["player"]
        self.walk("d" if p["x"] < x else "a")
        self.to_x(x, limit)
        return self.settle()

    def _jump_test(self, ok, limit):
        lines = self.run(self.t + limit)[self.t:]
        for l in lines:
            if not l["player"]["alive"]:
                return False
            if ok(l):
                self.t = l["step"] + 1
                self.last = l
                return True
        return False

    def stand_jump_from(self, xs, ok, limit=300):
        """Walks to each x of xs in turn, stands, jumps; keeps the first after
        which ok(trace line) comes true while alive."""
        def attempt(x):
            def go():
                self.goto(x)
                self.jump()
                return self._jump_test(ok, limit)
            return go
        return self.first_that_works([attempt(x) for x in xs], "a standing jump")

    def run_jump_from(self, side, start, xs, ok, limit=300):
        """Goes to start, runs toward side and jumps at the first x of xs that works."""
        def attempt(x):
            def go():
                self.goto(start)
                self.walk(side)
                self.to_x(x)
                self.jump()
                return self._jump_test(ok, limit)
            return go
        return self.first_that_works([attempt(x) for x in xs], "a running jump")

    def disks_now(self):
        s = self.state()
        return s["collected"] if s else len(self.collected)


def things(line, kind):
    """The entities of a kind in a trace line (needs Route.entities)."""
    return [e for e in line.get("entities", []) if e["type"] == kind]
