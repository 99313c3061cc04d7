#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Two copies of the game saving the same room at once, while a third reads
# it: the reader never finds the file empty or in part, and neither copy
# reports a failed save. Each copy is asked before it replaces what the other
# wrote, and answers Overwrite (O).
# Usage: bash save_two_copies.sh <pelmora binary> <build dir>
set -euo pipefail

bin=$(realpath "$1")
fixture="$(cd "$(dirname "$0")/../sim/jump/rooms" && pwd)/room_start.xml"
work=$(mktemp -d "$(realpath "${2:-/tmp}")/save_two_copies.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# No sound device at all: a run then starts in milliseconds, with no sounds
# to load, and the saves are what it spends its time on.
export PELMORA_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=none

cd "$work"
mkdir rooms
cp "$fixture" old.xml
sed -i 's/^ *//' old.xml
for step in $(seq 0 4 3000); do
    echo "$step key down f5"; echo "$((step + 1)) key up f5"
    echo "$((step + 2)) key down o"; echo "$((step + 3)) key up o"
done >saves.txt
cp old.xml rooms/room_start.xml
"$bin" --simulate --steps 4 --input saves.txt >/dev/null 2>&1 || fail "a saving run failed"
cp rooms/room_start.xml new.xml
cp old.xml rooms/room_start.xml

"$bin" --simulate --steps 3000 --input saves.txt >a.txt 2>&1 &
a=$!
"$bin" --simulate --steps 3000 --input saves.txt >b.txt 2>&1 &
b=$!
reads=0
while kill -0 "$a" 2>/dev/null || kill -0 "$b" 2>/dev/null; do
    # As any reader does: open the name once, read what it opened.
    cat rooms/room_start.xml >seen.xml
    cmp -s seen.xml new.xml || cmp -s seen.xml old.xml ||
        fail "a reader found the room file $(wc -c <seen.xml) bytes long, neither old nor new"
    reads=$((reads + 1))
done
wait "$a" || fail "the first copy exited $?"
wait "$b" || fail "the second copy exited $?"
saves=$(cat a.txt b.txt | grep -c 'Room saved to rooms/room_start' || true)
grep -h 'Could not' a.txt b.txt && fail "a save was reported as failed"
[ "$saves" -ge 1000 ] || fail "only $saves saves were reported"
cmp -s rooms/room_start.xml new.xml || fail "the room file is not the saved room at the end"
[ "$(ls -A rooms)" = room_start.xml ] || fail "files beside the room: $(ls -A rooms)"
echo "PASS: two copies saved $saves times while $reads reads found the old or the new room"
