#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# With no HOME and no XDG folders the game still plays: Enter on the title
# starts a game, and the progress it cannot keep is said on screen (the
# notice over the game) as well as on standard error; Quit ends it with 0.
# Usage: bash no_home.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/no_home.XXXXXX")
use_real_window
cd "$work"
env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME "$bin" >stdout.txt 2>stderr.txt &
pid=$!
find_game_window
move_pointer 5 5
shot title
# Off the buttons, the first Return chooses Play and the next takes it.
log_mark
for _ in 1 2; do
    press Return
    logged_since "$mark" '^push Play_State$' && break
done
wait_until 10 "word of the lost progress" grep -q "progress not saved: neither XDG_DATA_HOME nor HOME" stderr.txt
# The notice: a bright line along the top of the window, over the game.
notice_lit() { above "$(bright play 0 0 "$win_w" $((win_h / 12)))" 0.002; }
wait_for_shot 5 play "a notice on screen" notice_lit
echo "notice: $(bright play 0 0 "$win_w" $((win_h / 12))) of the top band lit"
close_window "$wid"
await_exit "after its window was closed"
[ "$rc" -eq 0 ] || fail "pelmora exited $rc"
echo "PASS: without HOME the game plays and says the progress is not kept"
rm -rf "$work"
