#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole station watched in the real window, from the title: --replay
# clicks Play (a game left part way is no part of it) and plays the
# station's route; F12 in the script takes the game's own screenshots (into
# the folder --screenshots names) in the
# first room, a room half way round and the drift into space, each held
# against what it should show, and the title's thanks are looked for on the
# screen. The replay must go where the headless run goes, step for step,
# leave the saved game alone, exit 0 when its window is closed and write no
# error.
# Usage: bash station_watch.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
route=$(realpath tests/routes/station.txt)
work=$(mktemp -d "$(realpath "${2:-/tmp}")/station_watch.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
cd "$work"

steps=$(sed -n 's/^# steps: *//p' "$route")
PELMORA_HEADLESS=1 "$bin" --simulate --steps "$steps" --input "$route" --trace sim.jsonl >sim.out 2>sim.err ||
    fail "the headless run of the route failed"

# Where to look, from the headless trace: just after the start, half a
# second into the room in the middle of the way round (the door's wipe is
# over by then), and a second and a half into the drift (the last 5.5 s of the game are spent outside the room).
python3 - "$route" sim.jsonl >plan.txt <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[2])]
visits = []
for t in lines:
    if not visits or visits[-1][0] != t["room"]:
        visits.append((t["room"], t["step"], t["door"]))
middle = visits[len(visits) // 2]
last = lines[-1]["step"]
shots = [("first", 5, "room_start", "in"), ("again", 8, "room_start", "in"), ("middle", middle[1] + 15, middle[0], middle[2]),
         ("drift", last - round(4.0 / 0.03), lines[-1]["room"], "")]
for name, step, room, door in shots:
    print(name, step, room, door or "-")
PY
cat plan.txt
cp "$route" watch.txt
while read -r _ step _ _; do
    printf '%d key down f12\n%d key up f12\n' "$step" $((step + 1)) >>watch.txt
done <plan.txt

# A game left part way, which the replay must neither go on from nor touch.
progress="$XDG_DATA_HOME/pelmora/progress.txt"
mkdir -p "$(dirname "$progress")" shots
printf 'room room_02\ndoor west\ndisk room_start\nseconds 75.5\ndeaths 2\n' >"$progress"
cp "$progress" progress.before

# What the rooms look like on entry, drawn off screen.
"$bin" --screenshot room_start ref_first.png --window 1366x768
read -r _ _ room door <<<"$(grep '^middle ' plan.txt)"
"$bin" --screenshot "$room" ref_middle.png --door "$door" --window 1366x768

start=$(date +%s)
"$bin" --replay watch.txt --speed 15 --stay --trace rep.jsonl --screenshots shots >stdout.txt 2>stderr.txt &
pid=$!
find_game_window
echo "window $wid at $win_x,$win_y size ${win_w}x${win_h}"

# The game's end, told on standard output, and its four screenshots.
wait_until 180 "the end of the game on standard output" grep -q 'the game ' stdout.txt
grep -q 'the game ended after' stdout.txt || fail "no end of the game: $(cat stdout.txt)"
echo "$(grep 'the game ' stdout.txt) after $(($(date +%s) - start)) s"
mapfile -t saved < <(sed -n 's/^Screenshot saved to //p' stdout.txt)
[ "${#saved[@]}" -eq 4 ] || fail "${#saved[@]} screenshots saved, not 4: $(cat stdout.txt)"

# The title's thanks: text in the lower right corner (where the first title
# has none) about as much as the credits in the lower left, once the title
# has faded in far enough for the credits to show.
thanks_shown() {
    local band=$((win_h * 18 / 100)) half=$((win_w * 4 / 10))
    credits=$(bright thanks 0 $((win_h - band)) "$half" "$band")
    thanks=$(bright thanks $((win_w - half)) $((win_h - band)) "$half" "$band")
    above "$credits" 0.01 && above "$thanks" "$(awk -v c="$credits" 'BEGIN { print c / 3 }')"
}
succeeds_within 60 shot_then thanks thanks_shown || fail "no thanks on the title (credits $credits, thanks $thanks)"
echo "title: credits $credits, thanks $thanks of their corners lit"
close_window "$wid"
await_exit "after its window was closed"
[ "$rc" -eq 0 ] || fail "pelmora --replay exited $rc"
no_errors_beyond_warnings stderr.txt
echo "the whole replay took $(($(date +%s) - start)) s"

cmp -s progress.before "$progress" || fail "the replay changed the saved game"

# The game's screenshots, whole windows of the route's size.
cp "${saved[0]}" first.png
cp "${saved[1]}" again.png
cp "${saved[2]}" middle.png
cp "${saved[3]}" drift.png
for name in first again middle drift; do
    [ "$(identify -format '%wx%h' "$name.png")" = 1366x768 ] || fail "$name.png is not 1366x768"
done
# Pixels more than a tenth apart, as a share of the picture.
differ() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | awk '{ printf "%.4f\n", $1 / (1366 * 768) }' || true; }
# The same below the band of the room's name card (a first visit shows it
# for two seconds, from 1.6 to 3.9 cells under the top of the view).
read -r cell _ view_top < <(view_layout)
below_card() { # in out
    convert "$1" -fill black -draw "rectangle 0,0 1366,$((view_top + cell * 4))" "$2"
}
# Each room as drawn on entry, give or take the player, the stars, the
# sparks and the name card; the other room is far off, so the measure tells
# rooms apart.
for pair in "first ref_first" "middle ref_middle"; do
    read -r name ref <<<"$pair"
    below_card "$name.png" "cut_$name.png"
    below_card "$ref.png" "cut_$ref.png"
    d=$(differ "cut_$name.png" "cut_$ref.png")
    echo "$name.png differs from $ref.png in $d of its pixels"
    above 0.05 "$d" || fail "$name.png does not show its room"
done
above "$(differ first.png ref_middle.png)" 0.1 || fail "the first room looks like the middle one"
# A screenshot shows the game, not the dark red box of the notice the one
# before it left along the top of the window.
notice=$(convert again.png -crop 1366x30+0+0 +repage -fx '(r > 0.2 && r < 0.45 && g < 0.1 && b < 0.1) ? 1 : 0' \
    -colorspace Gray -format '%[fx:mean]' info:)
echo "the second screenshot's top band is $notice notice red"
above 0.05 "$notice" || fail "the second screenshot carries the first one's notice"

# The disk counter in the top-left corner of the view: five empty rings at
# the start, five gold disks in the drift.
read -r cell left top < <(view_layout)
gold() { # shot slot: share of gold pixels in the disk slot
    convert "$1" -crop "$((cell * 3 / 4))x$((cell * 3 / 4))+$((left + cell / 4 + $2 * cell))+$((top + cell / 4))" \
        +repage -fx '(r > 0.6 && r > b + 0.25) ? 1 : 0' -colorspace Gray -format '%[fx:mean]' info:
}
for i in 0 1 2 3 4; do
    above 0.02 "$(gold first.png "$i")" || fail "disk slot $i is filled at the start"
    above "$(gold drift.png "$i")" 0.2 || fail "disk slot $i is not gold in the drift"
done
# Drifting off the west edge: the left of the view is open space, darker
# than any room, and the fade has begun.
space=$(convert drift.png -crop "$((win_w * 4 / 10))x$((win_h * 8 / 10))+0+$((win_h / 10))" +repage \
    -colorspace Gray -format '%[fx:mean]' info:)
echo "drift: the left of the view at brightness $space"
above 0.08 "$space" || fail "the drift does not show open space"

# The first room's music, which starts as the game is pushed, is heard in
# the first step.
head -n 1 rep.jsonl | grep -q '"music_crew"' || fail "the first room's music is not in the first step: $(head -c 300 rep.jsonl)"

# Step for step the headless run's game (the sounds only a headless run lists).
diff <(sed 's/,"sounds":\[[^]]*\]//' sim.jsonl) <(sed 's/,"sounds":\[[^]]*\]//' rep.jsonl) >trace.diff ||
    fail "the replay went elsewhere than --simulate: $(head -c 600 trace.diff)"

echo "PASS: the station played from the title to its thanks in the window"
rm -rf "$work"
