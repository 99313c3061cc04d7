#!/usr/bin/env bash
# The room editor in a real window under a virtual X server: Play, F2 for
# editor mode, the wheel turns a space cell of room_start into a block, which
# shows at once; F5 saves it; Ctrl+Z and F5 again give the room file back as
# it was. Works on a copy of the rooms, never on the repository's own.
# Usage: bash editor_paint.sh <pelmora binary> <build dir>
set -euo pipefail

if [ -z "${PELMORA_EDITOR_INNER:-}" ]; then
    export PELMORA_EDITOR_INNER=1
    exec xvfb-run -a -s '-screen 0 1366x768x24' bash "$0" "$@"
fi

bin=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "$(realpath "${2:-/tmp}")/editor_paint.XXXXXX")
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config" HOME="$work"
unset PELMORA_HEADLESS
cp -r "$source_dir/rooms" "$work/rooms"
original="$work/room_start.original.xml"
cp "$work/rooms/room_start.xml" "$original"

fail() {
    echo "FAIL: $*" >&2
    echo "screenshots and logs kept in $work" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

shot() { xwd -root -silent | convert xwd:- "png:$work/$1.png"; }

# Pixels that differ by more than a tenth between two shots, in a
# window-relative rectangle.
changed() { # shot_a shot_b x y w h
    local crop="$5x$6+$((win_x + $3))+$((win_y + $4))"
    convert "$work/$1.png" -crop "$crop" +repage "$work/crop_a.png"
    convert "$work/$2.png" -crop "$crop" +repage "$work/crop_b.png"
    compare -metric AE -fuzz 10% "$work/crop_a.png" "$work/crop_b.png" null: 2>&1 || true
}

# The cell rows of a room file, one line each.
cell_rows() { sed -n '/<data>/,/<\/data>/p' "$1" | grep -v 'data>' | tr -d ' '; }

cd "$work"
"$bin" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!

wid=""
for _ in $(seq 100); do
    wid=$(xdotool search --name '^Pelmora$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || fail "pelmora exited before opening its window"
    sleep 0.1
done
[ -n "$wid" ] || fail "no window titled Pelmora"
eval "$(xdotool getwindowgeometry --shell "$wid")"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT

# The title fades in; Play sits in the middle of its 800 x 600 layout.
sleep 6
read -r px py < <(awk -v w="$win_w" -v h="$win_h" 'BEGIN {
    s = w / 800; if (h / 600 < s) s = h / 600
    printf "%d %d\n", (w - 800 * s) / 2 + 400 * s, (h - 600 * s) / 2 + 220 * s }')
xdotool mousemove --sync $((win_x + px)) $((win_y + py))
sleep 0.3
xdotool click 1
sleep 2

# The view's cells and where the view starts in the window.
read -r cell left top < <(awk -v w="$win_w" -v h="$win_h" 'BEGIN {
    k = w / 336; if (h / 192 < k) k = h / 192; n = int(k); if (n < 1) n = 1; c = 16 * n
    l = int((w - 21 * c) / 2); t = int((h - 12 * c) / 2); if (l < 0) l = 0; if (t < 0) t = 0
    print c, l, t }')
# Column 5, second row of the view: open space in room_start's upper hall,
# whichever row the camera starts at.
cx=$((left + 5 * cell))
cy=$((top + 1 * cell))

xdotool key F2
sleep 0.3
xdotool mousemove --sync $((win_x + cx + cell / 2)) $((win_y + cy + cell / 2))
sleep 0.3
shot before
xdotool click 4
sleep 0.5
shot after
n=$(changed before after "$((cx + 4))" "$((cy + 4))" "$((cell - 8))" "$((cell - 8))")
echo "pixels changed in the turned cell: $n"
[ "$n" -gt $(((cell - 8) * (cell - 8) / 2)) ] || fail "the turned cell does not show its new kind"

xdotool key F5
sleep 0.5
grep -qx "Room saved to rooms/room_start" "$work/stdout.txt" || fail "no save line on the console"
diff <(cell_rows "$original") <(cell_rows rooms/room_start.xml) >"$work/cells.diff" && fail "the save changed no cell"
differing=$(grep -c '^>' "$work/cells.diff" || true)
[ "$differing" -eq 1 ] || fail "the save changed $differing rows, not one"
grep '^<' "$work/cells.diff" | tr -d '< ' >"$work/row_before.txt"
grep '^>' "$work/cells.diff" | tr -d '> ' >"$work/row_after.txt"
cmp <(fold -w1 "$work/row_before.txt") <(fold -w1 "$work/row_after.txt") -l >"$work/cmp.txt" 2>/dev/null || true
[ "$(wc -l <"$work/cmp.txt")" -eq 1 ] || fail "more than one cell changed"

xdotool key ctrl+z
sleep 0.3
xdotool key F5
sleep 0.5
diff <(cell_rows "$original") <(cell_rows rooms/room_start.xml) >/dev/null || fail "Ctrl+Z did not take the cell back"

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
rm -rf "$work"
echo "editor_paint: ok"
