#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The room editor in a real window under a virtual X server: Play, F2 for
# editor mode, the wheel turns a space cell of room_start into a block, which
# shows at once; F5 saves it; Ctrl+Z and F5 again give the room file back as
# it was. Works on a copy of the rooms, never on the repository's own.
# Usage: bash editor_paint.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "$(realpath "${2:-/tmp}")/editor_paint.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
cp -r "$source_dir/rooms" "$work/rooms"
original="$work/room_start.original.xml"
cp "$work/rooms/room_start.xml" "$original"

# The cell rows of a room file, one line each.
cell_rows() { sed -n '/<data>/,/<\/data>/p' "$1" | grep -v 'data>' | tr -d ' '; }

cd "$work"
"$bin" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
find_game_window

# Play sits in the middle of the title's 800 x 600 layout.
click_until_playing 400 170 "$XDG_DATA_HOME/pelmora/progress.txt"

# The view's cells and where the view starts in the window.
read -r cell left top < <(view_layout)
# Column 5, second row of the view: open space in room_start's upper hall,
# whichever row the camera starts at.
cx=$((left + 5 * cell))
cy=$((top + 1 * cell))

press F2
move_pointer $((cx + cell / 2)) $((cy + cell / 2))
# The room may still be coming in.
await_region_still before "$((cx + 4))" "$((cy + 4))" "$((cell - 8))" "$((cell - 8))"
click_here 4  # the wheel
turned() { [ "$(changed before after "$((cx + 4))" "$((cy + 4))" "$((cell - 8))" "$((cell - 8))")" -gt $(((cell - 8) * (cell - 8) / 2)) ]; }
wait_for_shot 5 after "the turned cell to show its new kind" turned
echo "pixels changed in the turned cell: $(changed before after "$((cx + 4))" "$((cy + 4))" "$((cell - 8))" "$((cell - 8))")"

press F5
wait_until 10 "the console's line for the save" has_lines "$work/stdout.txt" '^Room saved to rooms/room_start$' 1
diff <(cell_rows "$original") <(cell_rows rooms/room_start.xml) >"$work/cells.diff" && fail "the save changed no cell"
differing=$(grep -c '^>' "$work/cells.diff" || true)
[ "$differing" -eq 1 ] || fail "the save changed $differing rows, not one"
grep '^<' "$work/cells.diff" | tr -d '< ' >"$work/row_before.txt"
grep '^>' "$work/cells.diff" | tr -d '> ' >"$work/row_after.txt"
cmp <(fold -w1 "$work/row_before.txt") <(fold -w1 "$work/row_after.txt") -l >"$work/cmp.txt" 2>/dev/null || true
[ "$(wc -l <"$work/cmp.txt")" -eq 1 ] || fail "more than one cell changed"

press ctrl+z F5
wait_until 10 "the console's line for the second save" has_lines "$work/stdout.txt" '^Room saved to rooms/room_start$' 2
diff <(cell_rows "$original") <(cell_rows rooms/room_start.xml) >/dev/null || fail "Ctrl+Z did not take the cell back"

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
rm -rf "$work"
echo "editor_paint: ok"
