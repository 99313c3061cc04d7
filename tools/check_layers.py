#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the include graph of the game's sources against its layers.

Layers, lowest first:
  engine/                the platform layer (namespace Varno)
  world/ and entities/   the model: the room and what is placed in it; the
                         room holds its entities and each entity asks its room,
                         so the two folders are one layer
  presentation/          draws and plays the model
  game/                  the states, the editor and the command-line tools

Rules:
  1. A file includes only files of its own layer or of lower ones.
  2. The model reaches none of the engine's video, sound, pad or window
     headers, nor SDL, OpenGL, EGL, OpenAL or the sound libraries, whether
     it includes them itself or through headers it includes: it draws,
     plays and rumbles nothing.
  3. No include cycle between files (every header and every source is one).

Usage: python3 tools/check_layers.py [ROOT]   (prints the graph by layer with -v)
"""
import os
import re
import sys

LAYERS = {"engine": 0, "world": 1, "entities": 1, "presentation": 2, "game": 3}
# What "draws, plays or rumbles" means among the engine's headers: every
# header of its video, audio and widget folders, and these by name wherever
# in engine/ they stand (the window, the pads, the input devices, what holds
# the whole engine or its states).
PLATFORM_OUTPUT = re.compile(
    r"^engine/(video|audio|ui)/.*\.h$|"
    r"^engine/(.*/)?("
    r"window|joysticks|input|input_backend|sdl_input|script_input|replay_input|sdl_clock|"
    r"engine|game|gamestate|headless|resources|resource_check|title_state"
    r")\.h$"
)
# Outside headers of the same kind: SDL and its libraries, OpenGL, EGL,
# OpenAL and the sound codecs.
OUTSIDE_OUTPUT = re.compile(r"^(SDL2?/|SDL[^/]*\.h$|GL/|GLES\d?/|EGL/|KHR/|AL/|vorbis/|ogg/)")
INCLUDE = re.compile(r'^\s*#\s*include\s+[<"]([^">]+)[">]')


def sources(root):
    for top in LAYERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def includes(root, path):
    found = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                found.append((number, m.group(1), os.path.isfile(os.path.join(root, m.group(1)))))
    return found


def forbidden_for_model(target, ours):
    return bool(PLATFORM_OUTPUT.match(target)) if ours else bool(OUTSIDE_OUTPUT.match(target))


def output_reached(graph, outside, start):
    """The first forbidden header a model file reaches, with the chain of
    includes that leads there; None when it reaches none."""
    seen, queue = {start}, [(start, [start])]
    while queue:
        node, chain = queue.pop(0)
        for target in outside.get(node, ()):
            if OUTSIDE_OUTPUT.match(target):
                return chain + [target]
        for target in graph.get(node, ()):
            if PLATFORM_OUTPUT.match(target):
                return chain + [target]
            if target not in seen:
                seen.add(target)
                queue.append((target, chain + [target]))
    return None


def layer_of(path):
    return LAYERS.get(path.split("/", 1)[0])


def cycles(graph):
    """The strongly connected groups of more than one file (Tarjan, iterative)."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(graph[start]))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(graph.get(child, ()))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return groups


def main(argv):
    verbose = "-v" in argv
    args = [a for a in argv if a != "-v"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = []
    graph, outside = {}, {}
    for path in sources(root):
        graph[path], outside[path] = [], []
        for number, target, ours in includes(root, path):
            (graph if ours else outside)[path].append(target)
            here, there = layer_of(path), layer_of(target) if ours else None
            if there is not None and there > here:
                problems.append(f"{path}:{number}: includes {target}, a higher layer")
            if here == 1 and forbidden_for_model(target, ours):
                problems.append(f"{path}:{number}: the model includes {target}, which draws, plays or rumbles")
    for path in graph:
        if layer_of(path) != 1:
            continue
        chain = output_reached(graph, outside, path)
        if chain and len(chain) > 2:
            problems.append(f"{path}: the model reaches {chain[-1]}, which draws, plays or rumbles, through "
                            + " -> ".join(chain[1:-1]))
    for group in cycles(graph):
        problems.append("include cycle: " + " -> ".join(group))
    if verbose:
        for name, rank in sorted(LAYERS.items(), key=lambda kv: (-kv[1], kv[0])):
            below = sorted({t.split("/", 1)[0] for p, ts in graph.items() if p.startswith(name + "/") for t in ts}
                           - {name})
            print(f"{rank} {name}/ includes: {', '.join(below) or 'nothing else'}")
    for p in problems:
        print("FAIL: " + p, file=sys.stderr)
    if problems:
        return 1
    print(f"PASS: {len(graph)} files keep to their layers, with no include cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
