#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# pelmora --screenshot draws a room off screen, with no display: a PNG of the
# asked size with the room's many colours in it, not a blank frame.
# Usage: bash screenshot.sh <pelmora binary> <build dir>
set -euo pipefail
work=$(mktemp -d "$(realpath "${2:-/tmp}")/screenshot.XXXXXX")
env -u DISPLAY -u WAYLAND_DISPLAY "$1" --screenshot room_start "$work/room_start.png" --window 640x360
read -r w h colours < <(identify -format '%w %h %k\n' "$work/room_start.png")
echo "room_start.png: ${w}x${h}, $colours colours"
[ "$w" = 640 ] && [ "$h" = 360 ] || { echo "FAIL: expected 640x360" >&2; exit 1; }
[ "$colours" -gt 10 ] || { echo "FAIL: only $colours colours: nothing was drawn" >&2; exit 1; }
# A picture is no game: the player's saved game stays as it was.
mkdir -p "$work/data/pelmora"
printf 'room room_01\ndoor west\nseconds 12\ndeaths 0\n' >"$work/data/pelmora/progress.txt"
cp "$work/data/pelmora/progress.txt" "$work/progress.before"
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" "$1" --screenshot room_start "$work/x.png" --window 64x36
cmp -s "$work/progress.before" "$work/data/pelmora/progress.txt" ||
    { echo "FAIL: --screenshot changed the saved game" >&2; exit 1; }
rc=0
"$1" --screenshot ../outside "$work/x.png" 2>/dev/null || rc=$?
[ "$rc" -eq 2 ] || { echo "FAIL: a room name outside rooms/ gave exit $rc, not 2" >&2; exit 1; }
rm -rf "$work"
