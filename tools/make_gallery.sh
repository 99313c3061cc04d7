#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of rooms as the game shows them on entry, for the README: each
# room is played in a real window under a virtual X server, as room_start of
# a scratch copy of rooms/ with its arrival door named "in", and the view is
# cut out of a screenshot taken two seconds after Play.
# Usage: bash tools/make_gallery.sh BINARY ROOM:DOOR... (writes docs/rooms/ROOM.png)
set -euo pipefail
source "$(dirname "$0")/../tests/window/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1"); shift
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
use_real_window
export XDG_CONFIG_HOME="$work/config" HOME="$work" XDG_DATA_HOME="$work/data"
mkdir -p "$root/docs/rooms"
for room_door in "$@"; do
    room=${room_door%%:*} door=${room_door#*:}
    rm -rf "$work/play"; mkdir -p "$work/play"; cp -r "$root/rooms" "$work/play/rooms"
    sed "s|<value>$door</value>|<value>in</value>|" "$root/rooms/$room.xml" >"$work/play/rooms/room_start.xml"
    (cd "$work/play" && exec "$bin" >"$work/stdout.txt" 2>"$work/stderr.txt") &
    pid=$!
    find_game_window
    sleep 6
    click_virtual 400 170
    sleep 2.5
    read -r cell left top < <(view_layout)
    shot "$room"
    convert "$work/$room.png" -crop "$((21 * cell))x$((12 * cell))+$((win_x + left))+$((win_y + top))" +repage \
        -resize 448x256 "$root/docs/rooms/$room.png"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "docs/rooms/$room.png"
done
rm -rf "$work"
