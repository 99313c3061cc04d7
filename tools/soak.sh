#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A long headless soak: every room of rooms/ is played for many logic steps
# with a random-ish input script (walking, jumping, climbing, using, aiming
# with the mouse), in a scratch copy of the rooms. Each run must exit 0, and
# its peak memory must not grow with the length of the run: each room is run
# twice, for a tenth of the steps and for all of them, and the two peaks are
# compared. The sound database keeps every sound once played, decoded, so a
# long run that first reaches a room with new sounds (the chords of room_00)
# shows their size as growth; look at which rooms a flagged run visited.
#
#   bash tools/soak.sh [PELMORA_BINARY] [STEPS] [JOBS]
#
# Defaults: build-asan/pelmora if it exists (the sanitizer build), else
# build/pelmora; 200000 steps; as many rooms at once as there are cores.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-}"
if [[ -z "$bin" ]]; then
    if [[ -x "$root/build-asan/pelmora" ]]; then bin="$root/build-asan/pelmora"; else bin="$root/build/pelmora"; fi
fi
bin="$(realpath "$bin")"
steps="${2:-200000}"
jobs="${3:-$(nproc)}"
# A peak that grows by more than this between the short and the long run
# means something piles up. Under the address sanitizer its allocator (a
# quarantine of freed blocks, size classes touched late) adds tens of MB on
# its own, so the limit there is wider and the quarantine small.
growth_limit_kb=8192
if grep -q __asan_init "$bin"; then
    growth_limit_kb=65536
    export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
fi

work="$(mktemp -d /tmp/pelmora_soak.XXXXXX)"
cp -r "$root/rooms" "$work/rooms"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# One input script per room, from a seed of its own, so a failure replays.
make_script() {
    local seed="$1" total="$2" step=0 key
    RANDOM="$seed"
    local keys=(a d w s space e x f)
    while (( step < total )); do
        case $(( RANDOM % 6 )) in
        0 | 1) key=${keys[RANDOM % 2]}; hold=$(( 10 + RANDOM % 120 ));;   # walk
        2) key=space; hold=$(( 1 + RANDOM % 4 ));;                        # jump
        3) key=${keys[2 + RANDOM % 2]}; hold=$(( 10 + RANDOM % 60 ));;    # climb
        4) key=${keys[5 + RANDOM % 3]}; hold=$(( 1 + RANDOM % 3 ));;      # use, shoot
        5) # aim with the mouse and release to jump off a ladder
           echo "$step mouse down 1 $(( RANDOM % 1366 )) $(( RANDOM % 768 ))"
           echo "$(( step + 5 )) mouse move $(( RANDOM % 1366 )) $(( RANDOM % 768 ))"
           echo "$(( step + 10 )) mouse up 1 $(( RANDOM % 1366 )) $(( RANDOM % 768 ))"
           step=$(( step + 11 + RANDOM % 20 )); continue;;
        esac
        echo "$step key down $key"
        echo "$(( step + hold )) key up $key"
        step=$(( step + hold + 1 + RANDOM % 15 ))
    done
}

run_room() {
    local room="$1" n="$2" tag="$3"
    local log="$work/$room.$tag"
    # A crash leaves a core in the kept work folder (where the system allows).
    ( cd "$work" && ulimit -c unlimited 2>/dev/null; /usr/bin/time -v "$bin" --simulate --room "$room" --steps "$n" \
        --input "$work/$room.input" >"$log.out" 2>"$log.err" ) && echo 0 >"$log.rc" || echo $? >"$log.rc"
}
export -f run_room
export work bin

rooms=()
for f in "$root"/rooms/*.xml; do
    name="$(basename "$f" .xml)"
    [[ "$name" == template || "$name" == pack ]] && continue
    rooms+=("$name")
    make_script "$(cksum <<<"$name" | cut -d' ' -f1)" "$steps" >"$work/$name.input"
done

short=$(( steps / 10 ))
printf '%s\n' "${rooms[@]}" | xargs -P "$jobs" -I{} bash -c 'run_room "$1" '"$short"' short' _ {}
printf '%s\n' "${rooms[@]}" | xargs -P "$jobs" -I{} bash -c 'run_room "$1" '"$steps"' long' _ {}

status=0
printf '%-12s %8s %12s %12s %10s %s\n' room steps short_kb long_kb seconds result
for room in "${rooms[@]}"; do
    peak() { grep 'Maximum resident' "$work/$room.$1.err" | awk '{print $NF}'; }
    secs="$(grep 'Elapsed (wall' "$work/$room.long.err" | awk '{print $NF}')"
    rc_short="$(cat "$work/$room.short.rc")" rc_long="$(cat "$work/$room.long.rc")"
    s="$(peak short)" l="$(peak long)"
    result=ok
    if [[ "$rc_short" != 0 || "$rc_long" != 0 ]]; then result="exit $rc_short/$rc_long"; status=1; fi
    if grep -q 'runtime error\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer' "$work/$room.short.err" "$work/$room.long.err"; then
        result="sanitizer report"; status=1
    fi
    if [[ -n "$s" && -n "$l" ]] && (( l - s > growth_limit_kb )); then result="memory grew"; status=1; fi
    printf '%-12s %8s %12s %12s %10s %s\n' "$room" "$steps" "${s:-?}" "${l:-?}" "${secs:-?}" "$result"
done
if (( status )); then
    echo "soak failed; logs and input scripts kept in $work"
else
    rm -rf "$work"
fi
exit "$status"
