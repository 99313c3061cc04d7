#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A designer's station from start to end, headless: --new-pack makes it, two
# more rooms are linked behind the first, the last one ends the game; it
# passes --check-rooms --reach as a pack and its own routes through the route
# harness, is exported, imported into a fresh player's folders and played
# through by a route with --simulate --pack ID.
# The designer's folder is never written by the game, and a bad pack.xml or
# a --pack that names nothing is refused with the reason.
# Usage: bash station_of_my_own.sh <pelmora binary> <build dir>
set -euo pipefail
bin=$(realpath "$1")
build=$(realpath "${2:-.}")
source_dir=$(pwd)
work=$(mktemp -d "$build/station_of_my_own.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PELMORA_HEADLESS=1
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
cd "$work"

design="$work/design/Three-Rooms"
"$bin" --new-pack "$design" >out.txt || fail "--new-pack exited $?"
grep -q "three-rooms" out.txt || fail "--new-pack did not say the id: $(cat out.txt)"
[ -f "$design/pack.xml" ] && [ -f "$design/room_start.xml" ] || fail "--new-pack made: $(ls "$design")"
rc=0
"$bin" --new-pack "$design" >/dev/null 2>err.txt || rc=$?
[ "$rc" -eq 1 ] && grep -q "not empty" err.txt || fail "a second --new-pack over the station exited $rc: $(cat err.txt)"

# The template's room leads on instead of ending, and two rooms follow it.
flag() { echo "<flag><key>$1</key><value>$2</value></flag>"; }
door() { # x name target_room target_door
    echo "<entity><name>door</name><x>$1</x><y>8</y><flags>$(flag door_name "$2")$(flag height 2)"
    [ -n "$3" ] && echo "$(flag target_room "$3")$(flag target_door "$4")"
    echo "</flags></entity>"
}
corridor() { # name properties entities
    {
        echo "<room><name>$1</name><properties>$2</properties><cells><width>21</width><height>12</height><data>"
        echo "_____________________"
        for _ in $(seq 9); do echo "---------------------"; done
        echo "_____________________"
        echo "_____________________"
        echo "</data></cells><entities>$3</entities></room>"
    } >"$design/$1.xml"
}
# The last room is the template's first room, its door leading back: a
# ledge over open space, which ends the game.
sed -e 's|<name>room_start</name>|<name>room_03</name>|' \
    -e 's|<value>in</value>|<value>in</value></flag><flag><key>target_room</key><value>room_02</value></flag><flag><key>target_door</key><value>east</value>|' \
    "$design/room_start.xml" >room_03.xml
mv room_03.xml "$design/room_03.xml"
corridor room_start "" "$(door 0 in "" "")$(door 20 east room_02 in)"
corridor room_02 "" "$(door 0 in room_start east)$(door 20 east room_03 in)<entity><name>disk</name><x>10</x><y>9</y></entity>"
grep -q "ends_game" "$design/room_03.xml" || fail "the template's room does not end the game"
snapshot() { (cd "$design" && find . -printf '%p %s\n' | sort && sha256sum ./*); }
snapshot >before.txt

"$bin" --check-rooms --pack "$design" --reach >check.txt || fail "--check-rooms --reach of the station: $(cat check.txt)"
grep -q "3 rooms checked, 0 problems" check.txt || fail "--check-rooms: $(tail -3 check.txt)"
grep -q "way round: room_start -> room_02 -> room_03, out into space with 1 disks" check.txt ||
    fail "the reach proof did not go round the station: $(grep 'way round' check.txt)"

# The designer's own routes, through the route harness: "pack:" names the
# station beside the route file, or in the source tree (the shipped rooms/);
# a pack that is nowhere fails the route by name.
mkdir routes
cat >routes/round.txt <<'ROUTE'
# Walks right from the start through both doors and off the ledge.
#
# pack: ../design/Three-Rooms
# steps: 2000
# visits: room_start room_02 room_03
# disks: 1
# end: finished
0 key down d
ROUTE
{ sed -n 1p "$source_dir/tests/routes/room_start.txt" && echo "# pack: rooms" &&
    sed -n '2,$p' "$source_dir/tests/routes/room_start.txt"; } >routes/shipped.txt
bash "$source_dir/tests/scripts/routes.sh" "$bin" "$work" routes/round.txt routes/shipped.txt >routes.out 2>&1 ||
    fail "the station's routes through the harness: $(cat routes.out)"
sed 's|# pack: .*|# pack: ../design/No-Such-Station|' routes/round.txt >routes/nowhere.txt
rc=0
bash "$source_dir/tests/scripts/routes.sh" "$bin" "$work" routes/nowhere.txt >routes.out 2>&1 || rc=$?
[ "$rc" -eq 1 ] && grep -q 'the pack "../design/No-Such-Station" is no folder' routes.out ||
    fail "a route naming no station exited $rc: $(cat routes.out)"
rm -rf routes "$work"/routes.*

"$bin" --export-pack "$design" station.zip >/dev/null || fail "--export-pack exited $?"
"$bin" --import-pack station.zip >out.txt || fail "--import-pack exited $?: $(cat out.txt)"
installed="$XDG_DATA_HOME/pelmora/packs/three-rooms"
diff -r "$design" "$installed" >/dev/null || fail "the installed station differs from the designer's"

# Played through by its id: walk right, through both doors, off the ledge.
echo "0 key down d" >route.txt
"$bin" --simulate --pack three-rooms --steps 2000 --input route.txt --trace trace.jsonl ||
    fail "--simulate --pack exited $?"
tail -n 1 trace.jsonl | grep -q '"room":"room_03".*"collected":1.*"finished":true' ||
    fail "the route did not finish the station: $(tail -n 1 trace.jsonl | cut -c1-300)"
grep -q '"room":"room_02"' trace.jsonl || fail "the route never passed room_02"
# Headless: the player's folders hold no progress of it afterwards.
[ ! -e "$XDG_DATA_HOME/pelmora/stations" ] || fail "--simulate wrote the player's progress"
snapshot | cmp -s before.txt - || fail "the designer's folder was changed"

# What cannot be played is said, and nothing runs.
rc=0
"$bin" --simulate --pack no-such-station --steps 1 >/dev/null 2>err.txt || rc=$?
[ "$rc" -eq 2 ] && grep -q "neither a folder nor an installed station" err.txt ||
    fail "--pack naming nothing exited $rc: $(cat err.txt)"
printf '<pack><id>Bad Id</id>' >"$installed/pack.xml"
rc=0
"$bin" --simulate --pack three-rooms --steps 1 >/dev/null 2>err.txt || rc=$?
[ "$rc" -eq 2 ] && grep -q "packs/three-rooms/pack.xml is not XML" err.txt ||
    fail "a bad pack.xml exited $rc: $(cat err.txt)"
echo "PASS: a station made, linked, checked, shared, installed and played through"
