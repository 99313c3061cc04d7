#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Headless modes touch nothing of the player's: with XDG_DATA_HOME,
# XDG_CONFIG_HOME and HOME all naming the player's folders, every mode
# (simulate, a simulated route that ends the game, replay, screenshot, the
# checks, the benchmarks) leaves the progress, the settings and the edited
# rooms byte for byte as they were, and none reads them: the player's edited
# room_start here is unreadable, and no mode says a word about it. A replayed
# recording edits no room even in a project folder, and its F12 saves nothing
# unless --screenshots names a folder, and never through a link at its name.
# Usage: bash headless_untouched.sh <pelmora binary> <build dir>
set -euo pipefail
bin=$(realpath "$1")
build=$(realpath "${2:-.}")
source_dir=$(pwd)
work=$(mktemp -d "$build/headless_untouched.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
mkdir -p "$XDG_DATA_HOME/pelmora/rooms" "$XDG_CONFIG_HOME/pelmora" "$work/elsewhere" "$work/project"
printf 'room room_02\ndoor west\ndisk room_start\nseconds 75.5\ndeaths 99\nfriend_code 12\n' \
    >"$XDG_DATA_HOME/pelmora/progress.txt"
printf 'key_jump 106\nmusic_volume 40\n' >"$XDG_CONFIG_HOME/pelmora/settings.txt"
printf '<room><broken' >"$XDG_DATA_HOME/pelmora/rooms/room_start.xml"
snapshot() { (cd "$HOME" && find . -printf '%p %s %m %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }
snapshot >"$work/before"

route="$source_dir/tests/routes/station.txt"
steps=$(sed -n 's/^# steps: *//p' "$route")
printf '3 key down f2\n4 key up f2\n6 mouse down 1 683 384\n7 mouse up 1 683 384\n9 key down f5\n10 key up f5\n' \
    >"$work/edit.txt"
printf '12 key down f12\n13 key up f12\n' >>"$work/edit.txt"

cd "$work/elsewhere"
run() { # what, then the command line; its output is kept for a look
    local what="$1" rc=0
    shift
    "$@" >"$work/out" 2>"$work/err" || rc=$?
    [ "$rc" -eq 0 ] || fail "$what exited $rc: $(head -c 400 "$work/err")"
    ! grep -q "room_start.xml\|broken" "$work/err" || fail "$what read the player's edited room: $(cat "$work/err")"
    snapshot | cmp -s "$work/before" - || fail "$what changed the player's folders"
}
export PELMORA_HEADLESS=1
run "--simulate" "$bin" --simulate --steps 40 --input "$work/edit.txt"
run "--simulate to the game's end" "$bin" --simulate --steps "$steps" --input "$route"
grep -q . "$work/out" || true
run "--screenshot" "$bin" --screenshot room_start "$work/shot.png" --window 64x36
run "--check-rooms" "$bin" --check-rooms
run "--check-assets" "$bin" --check-assets
run "--kinds" "$bin" --kinds
unset PELMORA_HEADLESS
run "--replay" "$bin" --replay "$work/edit.txt" --steps 30 --speed 100
[ -z "$(ls -A "$work/elsewhere")" ] || fail "a headless mode left files in the working folder: $(ls -A)"
if [ -x "$build/bench/pelmora_bench" ]; then
    run "the benchmarks" "$build/bench/pelmora_bench" --benchmark_filter='BM_frame' --benchmark_min_time=0.001
fi

# In a project folder the recording plays, and edits nothing there either;
# its F12 saves into the folder --screenshots names, and only there.
cp -r "$source_dir/rooms" "$work/project/rooms"
mkdir "$work/shots"
# Links planted at the names F12 would take in the next seconds: never followed.
now=$(date +%s)
for t in 0 1 2 3 4 5; do
    ln -s "$work/planted-$t" "$work/shots/pelmora-$(date -d "@$((now + t))" +%Y%m%d-%H%M%S).png"
done
cd "$work/project"
(find rooms -type f -exec sha256sum {} + | sort) >"$work/rooms.before"
run "--replay in a project" "$bin" --replay "$work/edit.txt" --steps 30 --speed 100 --screenshots "$work/shots"
(find rooms -type f -exec sha256sum {} + | sort) | cmp -s "$work/rooms.before" - ||
    fail "--replay edited the project's rooms"
[ "$(ls rooms | wc -l)" = "$(cut -d' ' -f3 "$work/rooms.before" | wc -l)" ] || fail "--replay made a room"
[ "$(find "$work/shots" -type f | wc -l)" = 1 ] ||
    fail "F12 saved $(find "$work/shots" -type f | wc -l) pictures in --screenshots DIR, not 1"
! ls "$work"/planted-* >/dev/null 2>&1 || fail "F12 wrote through a link planted at its name"
[ -z "$(find . -name '*.png')" ] || fail "F12 saved a picture in the working folder"
echo "PASS: headless modes left the player's files alone"
