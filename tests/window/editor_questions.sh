#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The room editor's notices and questions in a real window: a save's notice
# shows below the palette strip; a read-only room file is reported and kept;
# a file changed on disk is not overwritten without asking; closing the
# window with edits not saved asks, and Discard ends the game with the file
# as it was. Works on a copy of the rooms, never on the repository's own.
# Usage: bash editor_questions.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "$(realpath "${2:-/tmp}")/editor_questions.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
cp -r "$source_dir/rooms" "$work/rooms"
cd "$work"
room=rooms/room_start.xml

# Waits up to ten seconds for a line on the game's output.
await_line() { # pattern what
    for _ in $(seq 100); do
        grep -q "$1" stdout.txt && return 0
        sleep 0.1
    done
    fail "no $2 on the console"
}
# Waits up to ten seconds for the middle of the view to change from `shot`
# (a question's card comes up), then takes the shot `name`.
await_card() { # shot name
    for _ in $(seq 50); do
        shot "$2"
        [ "$(changed "$1" "$2" $((left + 6 * cell)) $((top + 4 * cell)) $((9 * cell)) $((2 * cell)))" -gt \
            $((9 * cell * 2 * cell / 3)) ] && return 0
        sleep 0.2
    done
    fail "no question came up for $2"
}
# Turns a cell of open space with the wheel, another one each time: an edit
# not saved.
column=4
edit() {
    column=$((column + 1))
    xdotool mousemove --sync $((win_x + left + column * cell + cell / 2)) $((win_y + top + 2 * cell + cell / 2))
    sleep 0.1
    xdotool click 4
    sleep 0.2
}

"$bin" >stdout.txt 2>stderr.txt &
pid=$!
find_game_window
# The title fades in; Play sits in the middle of its 800 x 600 layout.
sleep 6
click_virtual 400 170
sleep 2
read -r cell left top < <(view_layout)
xdotool key F2
sleep 0.3
shot editing

# The notice of a save: under the strip, where the strip does not cover it.
edit
xdotool key F5
await_line "^Room saved to rooms/room_start$" "save line"
sleep 0.2
shot notice
n=$(changed editing notice $((left + 8 * cell)) $((top + 2 * cell + cell / 4)) $((5 * cell)) $((cell / 2)))
echo "pixels of the notice below the strip: $n"
[ "$n" -gt $((5 * cell * cell / 2 / 10)) ] || fail "no notice below the palette strip"

# A read-only file is reported and left as it was.
chmod a-w "$room"
cp "$room" kept.xml
edit
xdotool key F5
await_line "^Could not save .*room_start.xml: the file is read-only" "read-only report"
sleep 0.2
shot read_only
cmp -s "$room" kept.xml || fail "the read-only room file was replaced"
chmod u+w "$room"

# Someone else writes the file: F5 asks before overwriting it; Escape stays.
sed -i 's#</room>#<!-- theirs --></room>#' "$room"
cp "$room" theirs.xml
xdotool key F5
await_card read_only changed_on_disk
xdotool key Escape
sleep 0.3
cmp -s "$room" theirs.xml || fail "the file changed on disk was overwritten without asking"

# Closing the window with edits not saved asks; the game goes on meanwhile.
shot before_close
close_window "$wid"
await_card before_close close_asks
kill -0 "$pid" 2>/dev/null || fail "the game ended with edits not saved, without asking"
xdotool key d
await_exit "after Discard"
[ "$rc" -eq 0 ] || fail "the game exited $rc"
cmp -s "$room" theirs.xml || fail "Discard changed the room file"
no_errors_beyond_warnings stderr.txt

rm -rf "$work"
echo "editor_questions: ok"
