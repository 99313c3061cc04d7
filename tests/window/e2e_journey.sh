#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole run the way a person plays it, in a real window under a virtual X
# server: the title fades in, Play starts a game in room_start, 'd' walks,
# Escape pauses, "Title screen" goes back, and Quit ends the program cleanly.
# Usage: bash e2e_journey.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/e2e_journey.XXXXXX")
use_real_window
# Settings the video screen stores stay inside this run.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"

# Share of changed pixels in each cell of the 21 x 12 view between two shots,
# one "column row share*255" line a cell.
cell_changes() { # shot_a shot_b out left top cell
    local crop="$((21 * $6))x$((12 * $6))+$((win_x + $4))+$((win_y + $5))"
    convert "$work/$1.png" -crop "$crop" +repage "$work/crop_a.png"
    convert "$work/$2.png" -crop "$crop" +repage "$work/crop_b.png"
    compare -fuzz 10% -compose src -highlight-color white -lowlight-color black \
        "$work/crop_a.png" "$work/crop_b.png" "$work/diff_$3.png" 2>/dev/null || true
    convert "$work/diff_$3.png" -colorspace Gray -scale '21x12!' -depth 8 txt:- |
        awk -F'[ ,:()]+' 'NR > 1 { print $1, $2, $4 }' >"$work/cells_$3.txt"
}

# Cells that stayed still between the first two shots but changed a lot
# between the last two: what moved because of the input, not the drifting
# stars or an idle animation.
moved_cells() { # still_a still_b after left top cell
    cell_changes "$1" "$2" still "$4" "$5" "$6"
    cell_changes "$2" "$3" moved "$4" "$5" "$6"
    paste "$work/cells_still.txt" "$work/cells_moved.txt" |
        awk '$3 < 255 * 0.02 && $6 > 255 * 0.25 { n++ } END { print n + 0 }'
}

# A button's rectangle is lit under the pointer: brighter inside than in the
# band just outside its left edge.
button_lit() { # shot ul_x ul_y lr_x lr_y
    local x0 y0 x1 y1 inside outside
    read -r x0 y0 < <(virtual_to_window $(($2 + 10)) $(($3 + 10)))
    read -r x1 y1 < <(virtual_to_window $(($4 - 10)) $(($5 - 10)))
    inside=$(mean "$1" "$x0" "$y0" $((x1 - x0)) $((y1 - y0)))
    outside=$(mean "$1" $((x0 - 40)) "$y0" 20 $((y1 - y0)))
    above "$inside" "$(awk -v o="$outside" 'BEGIN { print o + 0.04 }')"
}

cd "$work"
"$bin" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
find_game_window
echo "window $wid at $win_x,$win_y size ${win_w}x${win_h}"

# The title: black at first (the window holds its first frame), then the
# fade clears it over five seconds.
shot title_start
await_faded_in title
start_mean=$(mean title_start 0 0 "$win_w" "$win_h")
title_mean=$(mean title 0 0 "$win_w" "$win_h")
echo "title brightness at start $start_mean, after the fade $title_mean"
above "$title_mean" 0.02 || fail "the title is still black after the fade"
above "$title_mean" "$(awk -v s="$start_mean" 'BEGIN { print s + 0.01 }')" || fail "the title did not fade in"
# The pointer was put over Play, so Play is lit where the layout puts it.
button_lit title 200 120 600 220 || fail "Play is not lit at (200,120)-(600,220)"

# Play: a game starts in room_start, with the disk counter's five empty slots
# in the top-left corner of the letterboxed view.
read -r cell left top < <(view_layout)
slot=$((cell / 4))
# All five slots drawn, each with its light ring.
counter_drawn() {
    local i x y
    for i in 0 1 2 3 4; do
        x=$((left + slot + i * cell)) y=$((top + slot))
        [ "$(changed title play "$x" "$y" "$cell" "$cell")" -gt $((cell * cell / 20)) ] || return 1
        above "$(bright play "$x" "$y" "$cell" "$cell")" 0.12 || return 1
    done
}
click_virtual 400 170
wait_for_shot 15 play "the disk counter of a game begun" counter_drawn
for i in 0 1 2 3 4; do
    x=$((left + slot + i * cell))
    y=$((top + slot))
    [ "$(changed title play "$x" "$y" "$cell" "$cell")" -gt $((cell * cell / 20)) ] ||
        fail "nothing new drawn at disk slot $i ($x,$y)"
    # The empty slot's ring is light over any room: a sixth of the slot.
    ring=$(bright play "$x" "$y" "$cell" "$cell")
    above "$ring" 0.12 || fail "no ring at disk slot $i ($x,$y): $ring of it is light"
done
play_mean=$(mean play "$left" "$top" $((21 * cell)) $((12 * cell)))
echo "play view brightness $play_mean, cell $cell px, view at $left,$top"

# Walking: still frames differ little; holding 'd' moves the player. The
# second still look comes a second after the first, so that what moves on
# its own (lights, the player's breath) shows in the pair and is left out.
shot still_a
sleep 1
shot still_b
walked() { [ "$(moved_cells still_a still_b walked "$left" "$top" "$cell")" -ge 2 ]; }
hold_key d
succeeds_within 10 shot_then walked walked || true  # the check below says what was seen
release_key d
moved=$(moved_cells still_a still_b walked "$left" "$top" "$cell")
echo "cells where the player was or is now: $moved"
[ "$moved" -ge 2 ] || fail "holding d did not move the player"

# Escape: the pause menu dims the game, with Resume ready for Enter.
press Escape
wait_for_shot 10 paused "the pause menu with Resume lit" button_lit paused 250 140 550 188
# The dimming may still be on its way on a busy machine: look again a while.
dimmer() { above "$play_mean" "$(mean paused "$left" "$top" $((21 * cell)) $((12 * cell)))"; }
succeeds_within 5 shot_then paused dimmer || true  # the check below says what was seen
paused_mean=$(mean paused "$left" "$top" $((21 * cell)) $((12 * cell)))
echo "paused brightness $paused_mean"
above "$play_mean" "$paused_mean" || fail "Escape did not dim the game"
button_lit paused 250 140 550 188 || fail "no pause menu with Resume lit at (250,140)-(550,188)"

# "Title screen" ends the game: the title is back with its first button lit.
click_virtual 400 220
title_back() {
    button_lit title_again 200 120 600 220 &&
        [ "$(changed title title_again 0 0 "$win_w" $((win_h * 3 / 4)))" -lt $((win_w * win_h / 4)) ]
}
wait_for_shot 10 title_again "the title back with Continue lit" title_back
# The game was kept: Continue now comes first, lit under the pointer.
button_lit title_again 200 120 600 220 || fail "the title did not come back with Continue lit"
[ "$(changed title title_again 0 0 "$win_w" $((win_h * 3 / 4)))" -lt $((win_w * win_h / 4)) ] ||
    fail "the screen after the pause menu does not look like the title"

# Quit ends the program with success and no errors.
click_virtual 500 500
await_exit "after Quit"
[ "$rc" -eq 0 ] || fail "pelmora exited with $rc"
no_errors_beyond_warnings "$work/stderr.txt"
echo "PASS: title, play, walk, pause, back to the title and quit"
# PELMORA_E2E_KEEP=1 keeps the screenshots to look at.
if [ -n "${PELMORA_E2E_KEEP:-}" ]; then
    echo "screenshots kept in $work"
else
    rm -rf "$work"
fi
