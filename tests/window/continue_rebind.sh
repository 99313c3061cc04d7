#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Progress and controls kept between runs, in a real window under a virtual
# X server, with the keyboard alone: Enter on the title starts a game, 'd'
# held walks through two doors into the third room (taking the disk on the
# way), Escape then Up and Enter quit. Started again, the title offers
# Continue first; Enter puts the player back in that room with the disk.
# Then jump is rebound to J on the Controls screen; after a restart J jumps
# and Space does not.
# Usage: bash continue_rebind.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/continue_rebind.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
progress="$work/data/pelmora/progress.txt"

# Three rooms the size of the view, floors of blocks, joined left to right;
# each has its own pattern of blocks under the ceiling to tell it by.
room() { # name pattern_row entities
    {
        echo "<room><name>$1</name><cells><width>21</width><height>12</height><data>"
        echo "$2"
        for _ in $(seq 10); do echo "---------------------"; done
        echo "_____________________"
        echo "</data></cells><entities>"
        echo "<entity><name>door</name><x>0</x><y>9</y><flags><flag><key>door_name</key><value>in</value></flag><flag><key>height</key><value>2</value></flag></flags></entity>"
        echo "$3"
        echo "</entities></room>"
    } >"$work/rooms/$1.xml"
}
east_door() { # target
    echo "<entity><name>door</name><x>20</x><y>9</y><flags><flag><key>door_name</key><value>east</value></flag><flag><key>target_room</key><value>$1</value></flag><flag><key>target_door</key><value>in</value></flag><flag><key>height</key><value>2</value></flag></flags></entity>"
}
mkdir -p "$work/rooms"
room room_start "_--------------------" "$(east_door room_01)<entity><name>disk</name><x>7</x><y>10</y></entity>"
room room_01 "__--__--__--__--__--_" "$(east_door room_02)"
room room_02 "_-_-_-_-_-_-_-_-_-_-_" ""
cp "$(dirname "$0")/../../rooms/template.xml" "$work/rooms/"

start_game() { # log name
    cd "$work"
    "$bin" >"$work/stdout_$1.txt" 2>"$work/stderr_$1.txt" &
    pid=$!
    find_game_window
    # Keys go to the window under the pointer; put it there, off the buttons.
    xdotool mousemove --sync $((win_x + 5)) $((win_y + 5))
    sleep 1
}

quit_by_keys() { # from play: the pause menu, up to Quit (the last choice), Enter
    xdotool key Escape
    sleep 0.5
    xdotool key Up
    sleep 0.2
    xdotool key Return
    await_exit "after Quit"
    [ "$rc" -eq 0 ] || fail "pelmora exited with $rc"
}

# Top rows of the view: where the rooms' patterns are.
pattern_change() { # shot_a shot_b
    changed "$1" "$2" "$left" "$top" $((21 * cell)) $((2 * cell))
}

# The player stands by the west door: the cells above it show a jump.
jump_change() { # shot_a shot_b
    changed "$1" "$2" "$left" $((top + 5 * cell)) $((4 * cell)) $((4 * cell))
}

# Return on the title (Continue, or Play on a first run), pressed again
# while the title stays: a slow machine may still be settling it. Entering a
# room writes the progress, which tells the title has gone. Then waits for
# the room to finish fading in, and leaves it in the shot named.
continue_from_title() { # shot
    local entered="" settled=""
    touch "$work/before_return"
    sleep 0.05
    for _ in 1 2 3 4; do
        xdotool key Return
        for _ in $(seq 15); do
            sleep 0.1
            if [ "$progress" -nt "$work/before_return" ]; then
                entered=1
                break 2
            fi
        done
    done
    [ -n "$entered" ] || fail "Return did not leave the title"
    await_still "$1"
}

# Waits until the room holds still (its name card and the door's wipe gone,
# the player landed), and leaves it in the shot named.
await_still() { # shot
    local settled=""
    sleep 0.3
    shot "$1"
    for _ in $(seq 40); do
        sleep 0.3
        shot settle
        if [ "$(pattern_change "$1" settle)" -lt $((cell * cell / 4)) ] &&
            [ "$(jump_change "$1" settle)" -lt $((cell * cell / 4)) ]; then
            settled=1
            break
        fi
        mv "$work/settle.png" "$work/$1.png"
    done
    [ -n "$settled" ] || fail "the room never held still"
}

# --- First run: keyboard only --------------------------------------------
start_game first
read -r cell left top < <(view_layout)
continue_from_title first_room
xdotool keydown d
wait_until 30 "the third room in the progress" has_line "$progress" '^room room_02$'
xdotool keyup d
# A room seen for the first time shows its name over the view for a while:
# it comes (the progress is written before the room is first drawn), then goes.
name_card() { above "$(bright "$1" $((left + 6 * cell)) $((top + cell)) $((9 * cell)) $((3 * cell)))" 0.005; }
no_name_card() { ! name_card "$1"; }
wait_for_shot 10 third_room "the third room's name card" name_card third_room
wait_for_shot 15 third_room "the third room's name card gone" no_name_card third_room
await_still third_room
grep -q '^disk room_start$' "$progress" || fail "the disk of room_start is not in the progress"
[ "$(pattern_change first_room third_room)" -gt $((cell * cell)) ] || fail "the third room looks like the first"
quit_by_keys
no_errors_beyond_warnings "$work/stderr_first.txt"

# --- Second run: Continue --------------------------------------------------
start_game second
continue_from_title continued
echo "pattern change: third room vs continued $(pattern_change third_room continued)," \
    "first room vs continued $(pattern_change first_room continued)"
[ "$(pattern_change third_room continued)" -lt $((cell * cell / 4)) ] || fail "Continue did not go back to room_02"
# The disk counter's first slot: taken then, taken now.
slot=$((cell / 4))
[ "$(changed third_room continued $((left + slot)) $((top + slot)) "$cell" "$cell")" -lt $((cell * cell / 10)) ] ||
    fail "the disk counter differs from when the room was reached"
[ "$(changed first_room continued $((left + slot)) $((top + slot)) "$cell" "$cell")" -gt $((cell * cell / 10)) ] ||
    fail "the disk counter shows no disk taken"

# --- Rebind jump to J on the Controls screen, from the pause menu ----------
xdotool key Escape
sleep 0.5
click_virtual 320 276  # Controls, the left half of its row
sleep 0.5
shot controls
click_virtual 440 182  # Jump's key
sleep 0.3
xdotool key j
sleep 0.3
shot rebound
grep -q '^key_jump J$' "$work/config/pelmora/settings.txt" || fail "the settings do not bind jump to J"
xdotool key Escape  # back to the pause menu
sleep 0.3
click_virtual 400 444  # Quit
await_exit "after Quit"
[ "$rc" -eq 0 ] || fail "pelmora exited with $rc"

# --- Third run: J jumps, Space does not -----------------------------------
start_game third
continue_from_title stand_a
[ "$(pattern_change third_room stand_a)" -lt $((cell * cell / 4)) ] || fail "the third run did not continue in room_02"
# Two looks into each press: a loaded machine may draw the rise late.
press_and_look() { # key shot
    xdotool keydown "$1"
    sleep 0.2
    shot "$2_1"
    sleep 0.2
    shot "$2_2"
    xdotool keyup "$1"
}
press_and_look space after_space
sleep 1
shot stand_b
press_and_look j after_j
space=$(jump_change stand_a after_space_1) space_2=$(jump_change stand_a after_space_2)
[ "$space_2" -gt "$space" ] && space=$space_2
jump=$(jump_change stand_b after_j_1) jump_2=$(jump_change stand_b after_j_2)
[ "$jump_2" -gt "$jump" ] && jump=$jump_2
echo "changes above the player: still $(jump_change stand_a stand_b), space $space, J $jump"
[ "$space" -lt $((cell * cell / 8)) ] || fail "Space still jumps"
[ "$jump" -gt $((cell * cell / 4)) ] || fail "J does not jump"
sleep 1.5
quit_by_keys
no_errors_beyond_warnings "$work/stderr_third.txt"
echo "PASS: Continue after a keyboard-only run, and a rebound jump kept between runs"
if [ -n "${PELMORA_E2E_KEEP:-}" ]; then
    echo "screenshots kept in $work"
else
    rm -rf "$work"
fi
