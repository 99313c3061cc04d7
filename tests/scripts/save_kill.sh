#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Saves survive SIGKILL: runs that save the room every other step are killed
# at random moments, a few hundred times (at most a minute). After every
# kill the room file must read and be exactly the old room or the new one,
# never a mix; the temporary files a killed save leaves are gone once the
# room is loaded again, and none is left at the end.
# Usage: bash save_kill.sh <pelmora binary> <build dir>
set -euo pipefail

bin=$(realpath "$1")
fixture="$(cd "$(dirname "$0")/../sim/jump/rooms" && pwd)/room_start.xml"
work=$(mktemp -d "$(realpath "${2:-/tmp}")/save_kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# No sound device at all: a run then starts in milliseconds, with no sounds
# to load, and the saves are what it spends its time on.
export PELMORA_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=none
tries=${PELMORA_KILL_TRIES:-300}
budget=${PELMORA_KILL_SECONDS:-60}

# A project folder: rooms/ is read and written in place. The fixture is not
# in the form the game writes, so the first save changes its bytes.
cd "$work"
mkdir rooms
cp "$fixture" old.xml
sed -i 's/^ *//' old.xml
for step in $(seq 0 2 20000); do echo "$step key down f5"; echo "$((step + 1)) key up f5"; done >saves.txt

cp old.xml rooms/room_start.xml
"$bin" --simulate --steps 4 --input saves.txt >/dev/null 2>&1 || fail "a saving run failed"
cp rooms/room_start.xml new.xml
cmp -s old.xml new.xml && fail "a save does not change the fixture's bytes"

temps() { find rooms -name '.room_start.xml.tmp-*' | wc -l; }
now_ms() { date +%s%3N; }

# How long a run takes to its first save here (sanitizer builds start slowly).
cp old.xml rooms/room_start.xml
t0=$(now_ms)
"$bin" --simulate --steps 20000 --input saves.txt >/dev/null 2>&1 &
pid=$!
until cmp -s rooms/room_start.xml new.xml; do
    kill -0 "$pid" 2>/dev/null || fail "the saving run ended before it saved"
    sleep 0.005
done
first_save=$(($(now_ms) - t0))
kill -9 "$pid"
wait "$pid" 2>/dev/null || true

n=0 became_new=0 left_temps=0
start=$SECONDS
while [ "$n" -lt "$tries" ] && [ $((SECONDS - start)) -lt "$budget" ]; do
    cp old.xml rooms/room_start.xml
    "$bin" --simulate --steps 20000 --input saves.txt >/dev/null 2>&1 &
    pid=$!
    # Anywhere from before the room is read to well into the saves.
    ms=$((RANDOM % (2 * first_save + 20)))
    sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    n=$((n + 1))
    if cmp -s rooms/room_start.xml new.xml; then
        became_new=$((became_new + 1))
    elif ! cmp -s rooms/room_start.xml old.xml; then
        cp rooms/room_start.xml "$work/../save_kill_mix.xml" 2>/dev/null || true
        fail "after kill $n the room file is neither the old room nor the new one"
    fi
    [ "$(temps)" -gt 0 ] && left_temps=$((left_temps + 1))
    "$bin" --simulate --steps 1 >/dev/null 2>&1 || fail "the room does not load after kill $n"
    [ "$(temps)" -eq 0 ] || fail "a temporary file outlived the next load after kill $n"
done
ls -A rooms | grep -v '^room_start.xml$' && fail "files beside the room: $(ls -A rooms)"
[ "$n" -ge 20 ] || fail "only $n runs in ${budget} s"
echo "PASS: $n kills in $((SECONDS - start)) s (first save after $first_save ms): $became_new left the new room, $((n - became_new)) the old," \
    "$left_temps a temporary file that the next load removed"
