#!/usr/bin/env bash
# The station can be played through: one input script walks a headless game
# from room_start through every room to the drift out of room_end, taking the
# disk of room_05 for its gate. Steps are logic steps of 0.03 s; when a room's
# layout changes, the lines after its comment need new timing.
# Usage: bash play_through.sh <pelmora binary> <build dir>
set -euo pipefail

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/play_through.XXXXXX")

cat >"$work/input.txt" <<'EOF'
# room_start: hop the block and the box
0 key down d
100 key down space
101 key up space
152 key down space
153 key up space
# room_01: hop the barrel, rise to the middle ledge, then the upper one
265 key down space
266 key up space
432 key up d
440 key down space
441 key up space
487 key down a
497 key up a
505 key down space
506 key up space
582 key down a
585 key up a
585 key down d
587 key down space
588 key up space
# room_02: up the ladder and right along the top
760 key up d
762 key down w
839 key up w
839 key down d
# room_03: in by its right-hand door; stop at once, pull the lever, soar left
941 key up d
956 key down a
989 key up a
991 key down e
992 key up e
996 key down a
1011 key up a
1017 key down space
1018 key up space
1151 key down a
# room_04: the gate lever, then over the spikes
1241 key up a
1256 key down a
1363 key up a
1365 key down e
1366 key up e
1371 key down a
1416 key down space
1417 key up space
# room_05: jump for the disk; the disk gate opens
1502 key up a
1517 key down a
1582 key up a
1587 key down space
1588 key up space
1662 key down a
# room_00 and on: over the barrel and the box, then left out into space
1779 key up a
1789 key down a
1801 key down space
1802 key up space
EOF

rc=0
PELMORA_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --simulate --input "$work/input.txt" \
    --steps 3000 --trace "$work/trace.jsonl" >"$work/stdout.txt" 2>"$work/stderr.txt" || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/stderr.txt" >&2; echo "FAIL: --simulate exited with $rc" >&2; exit 1; }

# The rooms in the order the player was in them.
visited=$(sed -n 's/.*"room":"\([^"]*\)".*/\1/p' "$work/trace.jsonl" | uniq | tr '\n' ' ')
echo "rooms: $visited"
expected="room_start room_01 room_02 room_03 room_04 room_05 room_00 room_end_0 room_end "
if [ "$visited" != "$expected" ]; then
    echo "FAIL: expected the rooms $expected" >&2
    echo "last trace line: $(tail -n 1 "$work/trace.jsonl")" >&2
    echo "files kept in $work" >&2
    exit 1
fi
last=$(tail -n 1 "$work/trace.jsonl")
case "$last" in
*'"collected":1,'*'"finished":true'*) ;;
*) echo "FAIL: the game did not end with the disk taken: $last" >&2; exit 1 ;;
esac
echo "PASS: played through to the end in $(wc -l <"$work/trace.jsonl") steps"
rm -rf "$work"
