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
    wait_until 10 "the $2 on the console" grep -q "$1" stdout.txt
}
# Waits up to ten seconds for the middle of the view to change from `shot`
# (a question's card comes up), then leaves it in the shot `name`.
card_up() { # shot name
    [ "$(changed "$1" "$2" $((left + 6 * cell)) $((top + 4 * cell)) $((9 * cell)) $((2 * cell)))" -gt \
        $((9 * cell * 2 * cell / 3)) ]
}
await_card() { # shot name
    wait_for_shot 10 "$2" "a question to come up for $2" card_up "$1" "$2"
}
# Turns a cell of open space with the wheel, another one each time: an edit
# not saved.
column=4
edit() {
    column=$((column + 1))
    move_pointer $((left + column * cell + cell / 2)) $((top + 2 * cell + cell / 2))
    click_here 4  # the wheel
}
# The room's name comes over the middle of the view when play begins, then goes.
name_card() { above "$(bright "$1" $((left + 6 * cell)) $((top + cell)) $((9 * cell)) $((3 * cell)))" 0.005; }
no_name_card() { ! name_card "$1"; }

"$bin" >stdout.txt 2>stderr.txt &
pid=$!
find_game_window
# Play sits in the middle of the title's 800 x 600 layout.
click_until_playing 400 170 "$XDG_DATA_HOME/pelmora/progress.txt"
read -r cell left top < <(view_layout)
wait_for_shot 10 editing "the first room's name card" name_card editing
wait_for_shot 15 editing "the first room's name card gone" no_name_card editing
press F2
shot editing

# The notice of a save: under the strip, where the strip does not cover it.
edit
press F5
await_line "^Room saved to rooms/room_start$" "save line"
notice_n() { changed editing notice $((left + 8 * cell)) $((top + 2 * cell + cell / 4)) $((5 * cell)) $((cell / 2)); }
notice_shown() { [ "$(notice_n)" -gt $((5 * cell * cell / 2 / 10)) ]; }
wait_for_shot 5 notice "a notice below the palette strip" notice_shown
echo "pixels of the notice below the strip: $(notice_n)"

# A read-only file is reported and left as it was.
chmod a-w "$room"
cp "$room" kept.xml
edit
press F5
await_line "^Could not save .*room_start.xml: the file is read-only" "read-only report"
shot read_only
cmp -s "$room" kept.xml || fail "the read-only room file was replaced"
chmod u+w "$room"

# Someone else writes the file: F5 asks before overwriting it; Escape stays.
sed -i 's#</room>#<!-- theirs --></room>#' "$room"
cp "$room" theirs.xml
press F5
await_card read_only changed_on_disk
press Escape
cmp -s "$room" theirs.xml || fail "the file changed on disk was overwritten without asking"

# Closing the window with edits not saved asks; the game goes on meanwhile.
shot before_close
close_window "$wid"
await_card before_close close_asks
kill -0 "$pid" 2>/dev/null || fail "the game ended with edits not saved, without asking"
press d
await_exit "after Discard"
[ "$rc" -eq 0 ] || fail "the game exited $rc"
cmp -s "$room" theirs.xml || fail "Discard changed the room file"
no_errors_beyond_warnings stderr.txt

rm -rf "$work"
echo "editor_questions: ok"
