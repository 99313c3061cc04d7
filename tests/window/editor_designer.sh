#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A level designer's first room, in a real window under a virtual X server:
# a new room from the template, painted; a door, a terminal, a disk and a
# lever from the palette; the terminal's message typed, a letter beyond ASCII
# kept in the file; the door linked to
# room_start and room_start's entry door linked back; both saved; through the
# door and back; quit, start again, and everything is where it was. Works on
# a copy of the rooms, never on the repository's own.
# Usage: bash editor_designer.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "$(realpath "${2:-/tmp}")/editor_designer.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
cp -r "$source_dir/rooms" "$work/rooms"
# A keyboard with é on it (AltGr+e, the ASCII keys where they are), so the
# message's letter is typed as a keyboard types it: xdotool's stand-in for a
# letter the keyboard lacks races with its own undoing under load.
setxkbmap -layout us -variant altgr-intl
cd "$work"

# The pointer to the middle of a cell of the view (column, row on screen).
point() { # column row
    move_pointer $((left + $1 * cell + cell / 2)) $((top + $2 * cell + cell / 2))
}
key() { press "$@"; }
# A value typed into the editor's prompt, taken with Enter.
enter_text() { # text
    key Return
    type_text "$1"
    key Return
}
# Steps the current property row through its choices until it shows `want`:
# the position of `want` among the rooms that exist, counted by the script.
step_to_room() { # want
    local n
    n=$(ls rooms/*.xml | xargs -n1 basename | sed 's/\.xml$//' | grep -vx -e template -e pack | LC_ALL=C sort |
        grep -nx "$1" | cut -d: -f1)
    [ -n "$n" ] || fail "no room $1 to choose"
    for _ in $(seq "$n"); do key period; done
}
same_room() { changed "$1" "$2" "$left" "$top" $((21 * cell)) $((6 * cell)); }
same_as_one_way() { [ "$(same_room one_way back)" -lt $((21 * cell * 6 * cell / 50)) ]; }
same_as_back() { [ "$(same_room back again)" -lt $((21 * cell * 6 * cell / 50)) ]; }
other_room() { [ "$(same_room "$1" "$2")" -gt $((21 * cell * 6 * cell / 50)) ]; }
# After a door: the upper rows change from the shot before, then hold still
# (the door's wipe over); the last look is left in the shot named.
await_trip() { # shot_before shot
    wait_for_shot 10 "$2" "the door to take the player" other_room "$1" "$2"
    await_region_still "$2" "$left" "$top" $((21 * cell)) $((6 * cell)) $((21 * cell * 6 * cell / 100))
}
start_game() {
    "$bin" >>"$work/stdout.txt" 2>>"$work/stderr.txt" &
    pid=$!
    find_game_window
    # A new game: Play is the first button, or the second under Continue
    # once there is progress to continue.
    local progress="$XDG_DATA_HOME/pelmora/progress.txt"
    if [ -f "$progress" ]; then click_until_playing 400 250 "$progress"; else click_until_playing 400 170 "$progress"; fi
    read -r cell left top < <(view_layout)
    key F2
    # The room runs under the editor, so the doors take the player.
    key g
}

start_game

# A new room: the template is 21 x 12, the size of the view, so its cells
# are the view's cells.
key n
type_text "room_new"
key Return
wait_until 10 "the new room saved on making it" test -f rooms/room_new.xml
wait_until 5 "a line for the new room" grep -qx "Room room_new made from the template" stdout.txt

# Paint: a block ledge out of the left wall at row 8, and an opening in the
# right wall at rows 9 and 10 for the door.
button() { # down|up
    local mark
    log_mark
    xdotool "mouse$1" 1
    await_logged "$mark" "^button $1 1 " "the game to take the button going $1"
}
point 0 8
button down
for x in 1 2 3; do point "$x" 8; done
button up
for y in 9 10; do
    point 19 "$y"
    button down
    point 20 "$y"
    button up
done

# From the palette (door, barrel, box, ladder, enemy, spike, terminal, disk,
# laserdisk, lever, ...): the door first, then a terminal, a disk, a lever.
point 20 9
key p
for _ in 1 2 3 4 5 6; do key bracketright; done
point 5 10
key p
key bracketright
point 8 10
key p
key bracketright bracketright
point 11 10
key p

# The terminal's message, typed into its properties panel (its first row).
point 5 10
click_here
enter_text "Welcome, désigner"

# The door: its name, then room_start and its door "in" chosen from those
# that exist.
point 20 9
click_here
enter_text "east"
key Next
step_to_room room_start
key Next
key period
point 15 3
shot one_way
key F5
wait_until 5 "room_new saved" grep -qx "Room saved to rooms/room_new" stdout.txt

# Through the door: try it here puts the player on it, and the door takes
# it to room_start, where it comes out at the door "in" (left edge, row 10;
# the camera shows rows 2 to 13 there, so that is row 8 of the view).
point 20 9
key t
point 15 3
await_trip one_way room_start
point 0 8
click_here
key Next
step_to_room room_new
key Next
key period
point 15 3
shot linked
key F5
wait_until 5 "room_start saved" grep -qx "Room saved to rooms/room_start" stdout.txt
grep -A1 '<key>target_room</key>' rooms/room_start.xml | grep -q '<value>room_new</value>' ||
    fail "room_start's door does not lead to room_new"

# And back.
point 0 8
key t
point 15 3
await_trip linked back
# The save's notice lies over these rows until it fades.
succeeds_within 10 shot_then back same_as_one_way || true  # the check below says what was seen
# The upper six rows, above the overlay and the player: room_start shows
# stars and halls there, room_new its plain walls.
n=$(same_room one_way back)
echo "pixels that differ between room_new before and after the trip: $n"
[ "$n" -lt $((21 * cell * 6 * cell / 50)) ] || fail "the trip back did not end in room_new"

close_window "$wid"
await_exit "after the window was closed"

# What the files hold.
new=rooms/room_new.xml
for kind in door terminal disk lever; do
    grep -q "<name>$kind</name>" "$new" || fail "no $kind in room_new"
done
grep -q '<value>Welcome, désigner</value>' "$new" || fail "the terminal's message is not saved"
grep -A1 '<key>target_room</key>' "$new" | grep -q '<value>room_start</value>' || fail "the door's target room"
grep -A1 '<key>target_door</key>' "$new" | grep -q '<value>in</value>' || fail "the door's target door"
row() { sed -n '/<data>/,/<\/data>/p' "$new" | grep -v 'data>' | tr -d ' ' | sed -n "$(($1 + 1))p"; }
[ "$(row 8 | cut -c1-5)" = "____-" ] || fail "the painted ledge is not saved: $(row 8)"
[ "$(row 9 | cut -c21)" = "-" ] && [ "$(row 10 | cut -c21)" = "-" ] || fail "the opening for the door is not saved"

# Start again: the game begins in room_start, and its door "in" leads to
# room_new, which looks as it did.
start_game
point 15 3
shot before_again
point 0 8
key t
point 15 3
await_trip before_again again
# Entered afresh, the room shows its name over these rows for a while.
succeeds_within 10 shot_then again same_as_back || true  # the check below says what was seen
n=$(same_room back again)
echo "pixels that differ between room_new before quitting and after starting again: $n"
[ "$n" -lt $((21 * cell * 6 * cell / 50)) ] || fail "room_new is not as it was after starting again"
n=$(same_room room_start again)
[ "$n" -gt $((21 * cell * 6 * cell / 50)) ] || fail "room_start and room_new look alike: the check proves nothing"
close_window "$wid"
await_exit "after the window was closed"

# Where each entity stands, as the headless game reads the saved room.
"$bin" --simulate --room room_new --door east --steps 1 --trace-entities --trace - >trace.txt 2>/dev/null ||
    fail "the saved room does not simulate"
python3 - trace.txt <<'PY' || fail "the saved entities are not where they were placed"
import json, sys
line = json.loads(open(sys.argv[1]).read().splitlines()[-1])
places = {(e["type"], round(e["x"]), round(e["y"])) for e in line["entities"]}
want = {("door", 20, 9), ("terminal", 5, 10), ("disk", 8, 10), ("lever", 11, 10)}
missing = want - places
sys.exit(f"missing {missing} in {places}" if missing else 0)
PY
no_errors_beyond_warnings stderr.txt

rm -rf "$work"
echo "editor_designer: ok"
