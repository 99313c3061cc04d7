#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A station of one's own in a real window under a virtual X server, as a
# designer and then a player go: on the title, Stations and New station make
# one and open its first room in the editor; two more rooms are linked behind
# it and the station is exported. A second player imports it into empty
# folders, beside a station whose pack.xml is broken; the Stations screen
# lists both (the broken one with its file named), the new one is chosen, the
# title names it, and holding 'd' plays it through to the ending, its
# progress kept in a file of its own on the way and removed at the end.
# Screenshots: stations_made.png, stations.png, station_chosen.png, ended.png.
# Usage: bash stations_screen.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/stations_screen.XXXXXX")
use_real_window
cd "$work"

# Waits (at most a minute) until the command succeeds.
await() { # what command...
    local what=$1
    shift
    wait_until 60 "$what" "$@"
}
# Whether the screen differs from the shot given in a quarter of its pixels.
differs() { [ "$(changed "$1" "$2" 0 0 "$win_w" "$win_h")" -gt $((win_w * win_h / 4)) ]; }
await_change() { # from_shot name
    wait_for_shot 10 "$2" "the screen to change from $1" differs "$1" "$2"
}
start_game() {
    "$bin" >"$work/stdout.txt" 2>"$work/stderr.txt" &
    pid=$!
    find_game_window
    move_pointer 5 5
    await_faded_in title
}
quit_game() {
    close_window "$wid"
    await_exit "after the window was closed"
    [ "$rc" -eq 0 ] || fail "pelmora exited with $rc"
}

# --- The designer: a new station from the title --------------------------
export HOME="$work/designer" XDG_DATA_HOME="$work/designer/data" XDG_CONFIG_HOME="$work/designer/config"
station="$XDG_DATA_HOME/pelmora/packs/my-station"
start_game
click_virtual 400 250  # Stations
await_change title stations_empty
click_virtual 410 562  # New station
await "the new station's folder" test -f "$station/room_start.xml"
listed() { [ "$(changed stations_empty stations_made 0 0 "$win_w" "$win_h")" -gt 100 ]; }
wait_for_shot 10 stations_made "the new station listed" listed
grep -q "<id>my-station</id>" "$station/pack.xml" || fail "the new station's pack.xml: $(cat "$station/pack.xml")"
quit_game

# Two rooms behind the first, the last one the template's room that ends the game.
flag() { echo "<flag><key>$1</key><value>$2</value></flag>"; }
door() { # x name target_room target_door
    echo "<entity><name>door</name><x>$1</x><y>8</y><flags>$(flag door_name "$2")$(flag height 2)"
    if [ -n "$3" ]; then echo "$(flag target_room "$3")$(flag target_door "$4")"; fi
    echo "</flags></entity>"
}
corridor() { # name entities
    {
        echo "<room><name>$1</name><properties><property><key>zone</key><value>garden</value></property>"
        echo "</properties><cells><width>21</width><height>12</height><data>"
        echo "_____________________"
        for _ in $(seq 9); do echo "---------------------"; done
        echo "_____________________"
        echo "_____________________"
        echo "</data></cells><entities>$2</entities></room>"
    } >"$station/$1.xml"
}
sed -e 's|<name>room_start</name>|<name>room_03</name>|' \
    -e 's|<value>in</value>|<value>in</value></flag><flag><key>target_room</key><value>room_02</value></flag><flag><key>target_door</key><value>east</value>|' \
    "$station/room_start.xml" >"$work/room_03.xml"
mv "$work/room_03.xml" "$station/room_03.xml"
corridor room_start "$(door 0 in "" "")$(door 20 east room_02 in)"
corridor room_02 "$(door 0 in room_start east)$(door 20 east room_03 in)<entity><name>disk</name><x>10</x><y>9</y></entity>"
"$bin" --check-rooms --pack my-station >"$work/check.txt" || fail "the station does not pass the checker: $(cat "$work/check.txt")"
"$bin" --export-pack my-station "$work/my-station.zip" >/dev/null || fail "--export-pack exited $?"

# --- The player: empty folders, the shared station and a broken one -------
export HOME="$work/player" XDG_DATA_HOME="$work/player/data" XDG_CONFIG_HOME="$work/player/config"
"$bin" --import-pack "$work/my-station.zip" >/dev/null || fail "--import-pack exited $?"
mkdir -p "$XDG_DATA_HOME/pelmora/packs/broken"
printf '<pack><id>broken' >"$XDG_DATA_HOME/pelmora/packs/broken/pack.xml"
progress="$XDG_DATA_HOME/pelmora/stations/my-station/progress.txt"

start_game
click_virtual 400 250  # Stations
await_change title stations
# Three rows: the shipped station, the broken one (amber text), the new one.
for row in 0 1 2; do
    read -r x y < <(virtual_to_window 60 $((100 + 88 * row)))
    read -r x1 y1 < <(virtual_to_window 740 $((176 + 88 * row)))
    lit=$(bright stations "$x" "$y" $((x1 - x)) $((y1 - y)))
    above "$lit" 0.01 || fail "row $row of the Stations screen is empty"
done
click_virtual 400 226  # the broken one: refused, with its file named above the list
refused() { [ "$(changed stations broken_refused 0 0 "$win_w" $((win_h / 6)))" -gt 100 ]; }
wait_for_shot 10 broken_refused "a word on choosing the broken station" refused
click_virtual 400 314  # My Station
await_change broken_refused station_chosen
click_virtual 400 170  # Play
await "the station's own progress" test -f "$progress"
grep -q "^room room_start$" "$progress" || fail "the progress names: $(cat "$progress")"
[ ! -e "$XDG_DATA_HOME/pelmora/progress.txt" ] || fail "the shipped station's progress was written"
log_mark
begun=$mark
hold_key d
await "room_03 in the progress" grep -q "^room room_03$" "$progress"
await "the end of the station" test ! -e "$progress"
release_key d
await_logged "$begun" '^push Ending_State$' "the ending"
shot ended
quit_game
echo "PASS: a station made on the title, shared, chosen on the Stations screen and played to its end"
# PELMORA_KEEP_SHOTS=1 keeps the screenshots to look at.
[ -n "${PELMORA_KEEP_SHOTS:-}" ] || rm -rf "$work"
