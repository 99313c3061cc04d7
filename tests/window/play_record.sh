#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Records a short game in a real window under a virtual X server and replays
# the recording headless: Play on the title, 'd' held for a second, Escape,
# and the window closed with the pause menu open. The run must end with
# success, and the replay must start in room_start and walk the player right.
# Usage: bash play_record.sh <pelmora binary> <build dir>
# PELMORA_WINDOW_KEEP=1 keeps the screenshot, the recording and the trace.
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
repo=$(pwd)
work=$(mktemp -d "$(realpath "${2:-/tmp}")/play_record.XXXXXX")
use_real_window
# Settings the video screen stores stay inside this run.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

"$bin" --record "$work/tmp.txt" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
find_game_window
echo "window $wid at $win_x,$win_y size ${win_w}x${win_h}"

# Play is the wide button in the middle of the title, from y 150 to 290.
log_mark
click_virtual 400 170
await_logged "$mark" '^push Play_State$' "play to begin after Play"

xdotool windowfocus --sync "$wid" 2>/dev/null || true
hold_key d
# The walk itself, which the replay below must find a cell or more long.
sleep 1
shot play
release_key d

# Escape, pressed and released, leaves the pause menu open over the game;
# the recording leaves it out.
xdotool key Escape
menu_open() { [ "$(changed play paused 0 0 "$win_w" "$win_h")" -gt $((win_w * win_h / 4)) ]; }
wait_for_shot 10 paused "the pause menu after Escape" menu_open
dimmed=$(changed play paused 0 0 "$win_w" "$win_h")
echo "pixels changed by the pause menu: $dimmed"
[ "$dimmed" -gt $((win_w * win_h / 4)) ] || fail "the pause menu is not open after Escape"

# The close a desktop sends, with the pause menu still open.
close_window "$wid" || fail "could not ask the window to close"
await_exit "after its window was closed"
[ "$rc" -eq 0 ] || fail "pelmora --record exited with $rc: $(cat "$work/stderr.txt")"

rec="$work/tmp.txt"
grep -q ' key down d$' "$rec" || fail "the recording has no 'key down d': $(cat "$rec")"
grep -q ' key up d$' "$rec" || fail "the recording has no 'key up d': $(cat "$rec")"
steps=$(sed -n 's/^# the game ran \([0-9]*\) steps.*/\1/p' "$rec")
[ -n "$steps" ] && [ "$steps" -gt 0 ] || fail "the recording does not say how many steps ran: $(cat "$rec")"
size=$(sed -n 's/^# window \([0-9]*x[0-9]*\)$/\1/p' "$rec")
[ -n "$size" ] || fail "the recording does not give the window size"
echo "recorded $steps steps in a ${size} window:"
grep -v '^#' "$rec"

# The replay runs where the game found its rooms.
cd "$repo"
rc=0
PELMORA_HEADLESS=1 SDL_VIDEODRIVER=offscreen "$bin" --simulate --window "$size" --input "$rec" \
    --steps "$steps" --trace "$work/trace.jsonl" >"$work/sim_stdout.txt" 2>"$work/sim_stderr.txt" || rc=$?
[ "$rc" -eq 0 ] || fail "the replay exited with $rc: $(cat "$work/sim_stderr.txt")"

# Each trace line starts {"step":N,"room":"NAME","player":{"x":X,...
read -r first_room first_x < <(head -n 1 "$work/trace.jsonl" |
    sed -n 's/.*"room":"\([^"]*\)","player":{"x":\([-0-9.e]*\).*/\1 \2/p')
read -r last_room last_x < <(tail -n 1 "$work/trace.jsonl" |
    sed -n 's/.*"room":"\([^"]*\)","player":{"x":\([-0-9.e]*\).*/\1 \2/p')
echo "replay: $first_room x=$first_x -> $last_room x=$last_x"
[ "$first_room" = room_start ] || fail "the replay did not start in room_start"
[ "$last_room" = room_start ] || fail "a one-second walk left room_start"
# A second of walking covers cells, not a fraction of one.
awk -v a="$first_x" -v b="$last_x" 'BEGIN { exit !(b > a + 1) }' || fail "the player did not move right"
[ "$(wc -l <"$work/trace.jsonl")" -eq "$steps" ] || fail "the replay did not run every recorded step"

# A recording into a full disk: the window opens, and closing it tells the
# failed write with its own reason.
"$bin" --record /dev/full >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
find_game_window
close_window "$wid" || fail "could not ask the window to close"
await_exit "after its window was closed"
[ "$rc" -eq 1 ] || fail "--record /dev/full exited with $rc"
grep -q "No space left on device" "$work/stderr.txt" || fail "--record /dev/full: $(cat "$work/stderr.txt")"

echo "PASS: recorded a walk in the window and replayed it headless"
if [ -n "${PELMORA_WINDOW_KEEP:-}" ]; then echo "files kept in $work"; else rm -rf "$work"; fi
