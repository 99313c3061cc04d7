#!/usr/bin/env bash
# The station can be played through: one input script plays a headless game
# from room_start through every room to the drift out of room_end, taking all
# five disks (every disk gate on the way counts them). Steps are logic steps
# of 0.03 s; keys are let go at each arrival. When a room's layout changes,
# the lines after its comment need new timing.
# Usage: bash play_through.sh <pelmora binary> <build dir>
set -euo pipefail

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/play_through.XXXXXX")

cat >"$work/input.txt" <<'EOF'
# room_start: hop the block and the box; room_01: rise ledge by ledge; room_02: up the ladder and right along the top
0 key down d
100 key down space
101 key up space
152 key down space
153 key up space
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
760 key up d
762 key down w
839 key up w
839 key down d
# room_03: in at the foot of the left wall; pull the lever, soar onto the high ledge, take the disk, out high on the left
1126 key up d
1131 key down e
1132 key up e
1137 key down space
1138 key up space
1141 key down a
# room_04: the gate lever, then over the spikes
1322 key up a
1337 key down a
1444 key up a
1446 key down e
1447 key up e
1452 key down a
1497 key down space
1498 key up space
# room_05: jump for the disk; the disk gate opens at two
1583 key up a
1598 key down a
1663 key up a
1668 key down space
1669 key up space
1743 key down a
# room_06: a running leap over the crawler takes the disk at its top
1860 key up a
1875 key down a
1925 key down space
1926 key up space
# room_07: just after a rocket bursts, jump the spikes onto the disk; walk on under the next rocket
2058 key up a
2179 key down a
2235 key up a
2237 key down space
2238 key up space
2242 key down a
# room_08: the ledge laserdisk, a leap from its end for the high one, the floor one; the gate opens
2433 key up a
2448 key down a
2472 key up a
2474 key down space
2475 key up space
2478 key down a
2532 key up a
2534 key down space
2535 key up space
2539 key down a
# room_00: over the barrel and the box, the lever, a soaring jump onto the shelf for the last disk
2708 key up a
2723 key down a
2735 key down space
2736 key up space
2818 key up a
2820 key down a
2902 key up a
2905 key down e
2906 key up e
2910 key down space
2911 key up space
2915 key down a
# room_end_0: the hatch opens for five disks
3077 key up a
3087 key down a
# room_end: run and leap out into space
3308 key up a
3318 key down a
3330 key down space
3331 key up space
EOF

rc=0
PELMORA_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --simulate --input "$work/input.txt" \
    --steps 4500 --trace "$work/trace.jsonl" >"$work/stdout.txt" 2>"$work/stderr.txt" || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/stderr.txt" >&2; echo "FAIL: --simulate exited with $rc (files kept in $work)" >&2; exit 1; }

# The rooms in the order the player was in them.
visited=$(sed -n 's/.*"room":"\([^"]*\)".*/\1/p' "$work/trace.jsonl" | uniq | tr '\n' ' ')
echo "rooms: $visited"
expected="room_start room_01 room_02 room_03 room_04 room_05 room_06 room_07 room_08 room_00 room_end_0 room_end "
if [ "$visited" != "$expected" ]; then
    echo "FAIL: expected the rooms $expected" >&2
    echo "last trace line: $(tail -n 1 "$work/trace.jsonl")" >&2
    echo "files kept in $work" >&2
    exit 1
fi
# The disk count when each room was left: one more after every room with a disk.
counts=$(sed -n 's/.*"room":"\([^"]*\)".*"collected":\([0-9]*\),.*/\1:\2/p' "$work/trace.jsonl" | uniq |
    awk -F: '$1 != room { if (room != "") printf "%s:%s ", room, n; room = $1 } { n = $2 } END { printf "%s:%s ", room, n }')
echo "disks on leaving: $counts"
expected_counts="room_start:0 room_01:0 room_02:0 room_03:1 room_04:1 room_05:2 room_06:3 room_07:4 room_08:4 room_00:5 room_end_0:5 room_end:5 "
if [ "$counts" != "$expected_counts" ]; then
    echo "FAIL: expected the disk counts $expected_counts" >&2
    echo "files kept in $work" >&2
    exit 1
fi
last=$(tail -n 1 "$work/trace.jsonl")
case "$last" in
*'"collected":5,'*'"finished":true'*) ;;
*) echo "FAIL: the game did not end with all five disks taken: $last" >&2; exit 1 ;;
esac
echo "PASS: played through to the end in $(wc -l <"$work/trace.jsonl") steps"
rm -rf "$work"
