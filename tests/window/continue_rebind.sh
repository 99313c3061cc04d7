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
    move_pointer 5 5
}

quit_by_keys() { # from play: the pause menu, up to Quit (the last choice), Enter
    press Escape Up Return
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

# Return on the title (Continue, or Play on a first run): with no button
# chosen and none under the pointer, the first Return chooses the first
# button and the next takes it. Then waits for the room to finish fading in,
# and leaves it in the shot named.
continue_from_title() { # shot
    log_mark
    for _ in 1 2; do
        press Return
        # A state pushed by the key is in the log with the frame after it.
        logged_since "$mark" '^push Play_State$' && break
    done
    logged_since "$mark" '^push Play_State$' || fail "Return did not leave the title"
    await_still "$1"
}

# Waits until the room holds still (its name card and the door's wipe gone,
# the player landed), and leaves it in the shot named.
# Still means three looks a tenth of a second apart alike.
await_still() { # shot
    local alike=0
    shot "$1"
    for _ in $(seq 120); do
        sleep 0.1
        shot settle
        if [ "$(pattern_change "$1" settle)" -lt $((cell * cell / 4)) ] &&
            [ "$(jump_change "$1" settle)" -lt $((cell * cell / 4)) ]; then
            alike=$((alike + 1))
            [ "$alike" -ge 3 ] && return 0
        else
            alike=0
            mv "$work/settle.png" "$work/$1.png"
        fi
    done
    fail "the room never held still"
}

# --- First run: keyboard only --------------------------------------------
start_game first
read -r cell left top < <(view_layout)
continue_from_title first_room
hold_key d
wait_until 30 "the third room in the progress" has_line "$progress" '^room room_02$'
release_key d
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
log_mark
press Escape
await_logged "$mark" '^push ' "the pause menu"
log_mark
click_virtual 320 276  # Controls, the left half of its row
await_logged "$mark" '^push Controls_Screen$' "the Controls screen"
shot controls
click_virtual 440 182  # Jump's key
press j
shot rebound
wait_until 5 "the settings to bind jump to J" has_line "$work/config/pelmora/settings.txt" '^key_jump J$'
press Escape  # back to the pause menu
click_virtual 400 444  # Quit
await_exit "after Quit"
[ "$rc" -eq 0 ] || fail "pelmora exited with $rc"

# --- Third run: J jumps, Space does not -----------------------------------
start_game third
continue_from_title stand_a
[ "$(pattern_change third_room stand_a)" -lt $((cell * cell / 4)) ] || fail "the third run did not continue in room_02"
# J first: the rise shows how soon a jump is drawn. Space is then watched
# for twice that (half a second at least, three at most), with a look each
# tenth.
rises() { [ "$(jump_change "$1" "$2")" -gt $((cell * cell / 4)) ]; }
started=$(date +%s.%N)
hold_key j
wait_for_shot 10 after_j "J to jump" rises stand_a after_j
jump=$(jump_change stand_a after_j)
watch=$(awk -v s="$started" -v now="$(date +%s.%N)" 'BEGIN { w = 2 * (now - s); printf "%.2f\n", (w < 0.5 ? 0.5 : (w > 3 ? 3 : w)) }')
release_key j
await_still stand_b
space=0
hold_key space
started=$(date +%s.%N)
watch_end=$(awk -v s="$started" -v w="$watch" 'BEGIN { printf "%.3f\n", s + w }')
until above "$(date +%s.%N)" "$watch_end"; do
    shot after_space
    n=$(jump_change stand_b after_space)
    [ "$n" -gt "$space" ] && space=$n
    sleep 0.1
done
release_key space
echo "changes above the player: J $jump, space $space over $watch s"
[ "$space" -lt $((cell * cell / 8)) ] || fail "Space still jumps"
quit_by_keys
no_errors_beyond_warnings "$work/stderr_third.txt"
echo "PASS: Continue after a keyboard-only run, and a rebound jump kept between runs"
if [ -n "${PELMORA_E2E_KEEP:-}" ]; then
    echo "screenshots kept in $work"
else
    rm -rf "$work"
fi
