#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A large room scrolled in a real window: with PELMORA_CHECK_REDRAW set the
# OpenGL backend draws every frame it drew in part (a scrolled frame copied
# from the one before and only its new strip and what moved drawn) whole as
# well and compares the two pixel for pixel. The player walks west along the
# hangar's floor until the view has moved; the report at the end must show
# scrolled frames and not one that differs.
# Usage: bash scroll_redraw.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
repo=$(pwd)
work=$(mktemp -d "$(realpath "${2:-/tmp}")/scroll_redraw.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
progress="$work/data/pelmora/progress.txt"

# The game starts in the hangar (room_big) at its first door, from a folder
# of its own whose rooms/ it plays. The hangar's cells as plain blocks: the
# zones' lamps and fireflies glow through pictures whose texels meet pixel
# centres exactly, which the driver may round either way when only a part
# of the frame is drawn, scrolled or not.
mkdir -p "$work/scene/rooms"
cp "$repo"/rooms/*.xml "$work/scene/rooms/"
python3 - "$repo/rooms/room_big.xml" "$work/scene/rooms/room_start.xml" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
text = re.sub(r"<name>[^<]*</name>", "<name>room_start</name>", text, count=1)
text = re.sub(r"(<key>door_name</key>\s*<value>)[^<]*(</value>)", r"\1in\2", text, count=1)
text = re.sub(r"<property><key>zone</key><value>[^<]*</value></property>", "", text)
open(sys.argv[2], "w").write(text)
PY

cd "$work/scene"
PELMORA_CHECK_REDRAW="$work" "$bin" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
find_game_window
echo "window $wid at $win_x,$win_y size ${win_w}x${win_h}"
await_faded_in title
click_until_playing 400 170 "$progress"
read -r cell view_left view_top < <(view_layout)
# The room in view, and the same once the walk has moved the camera by
# cells (the player keeps the middle of the view).
wait_for_shot 10 standing "the room drawn" \
    eval 'above "$(mean standing "$view_left" "$view_top" $((21 * cell)) $((12 * cell)))" 0.02'
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool keydown a
moved() { above "$(changed standing walked "$view_left" "$view_top" $((21 * cell)) $((12 * cell)))" \
    $((21 * cell * 12 * cell / 10)); }
wait_for_shot 20 walked "the view to scroll as the player walks west" moved
xdotool keyup a

close_window "$wid" || fail "could not ask the window to close"
await_exit "after its window was closed"
[ "$rc" -eq 0 ] || fail "pelmora exited with $rc: $(cat "$work/stderr.txt")"
report=$(grep '^redraw check: [0-9]* frames' "$work/stderr.txt" || true)
[ -n "$report" ] || fail "no redraw check report: $(cat "$work/stderr.txt")"
echo "$report"
read -r frames scrolled differed scrolled_differed < <(echo "$report" | sed -n \
    's/^redraw check: \([0-9]*\) frames.*, \([0-9]*\) of them scrolled; \([0-9]*\) differed, \([0-9]*\) of them scrolled$/\1 \2 \3 \4/p')
[ -n "${scrolled_differed:-}" ] || fail "the report reads otherwise: $report"
[ "$scrolled_differed" -eq 0 ] ||
    fail "scrolled frames differ from whole ones: $(grep 'differs' "$work/stderr.txt" | head -n 5)"
[ "$scrolled" -ge 5 ] || fail "only $scrolled of $frames frames were scrolled copies"
rm -rf "$work"
