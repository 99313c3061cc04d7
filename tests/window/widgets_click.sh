#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Clicks the engine's self-test button with a real pointer under a virtual X
# server; the program exits 0 only when the click reached the button.
# Usage: widgets_click.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

binary="$1"
work=$(mktemp -d "$(realpath "${2:-/tmp}")/widgets_click.XXXXXX")
use_real_window
"$binary" --widgets-selftest &
pid=$!
# The window is 800 x 600; the button sits in its middle. The pointer comes
# from elsewhere in the window, so the button sees it arrive.
find_game_window '^Pelmora widgets self-test$'
move_pointer 100 100
move_pointer 400 300
xdotool click 1
await_exit "after the click on the button"
[ "$rc" -eq 0 ] || fail "the self-test exited $rc"
rm -rf "$work"
