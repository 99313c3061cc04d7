#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# On screens smaller than any of its window sizes the game opens a window
# that fits the screen, with or without a size kept from a larger screen,
# and draws the title into it letterboxed as it does after a resize.
# Usage: bash small_screens.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"

# One virtual X server a screen size, this script run again inside each.
if [ -z "${PELMORA_WINDOW_INNER:-}" ]; then
    for screen in 320x240 100x100 1024x600; do
        PELMORA_WINDOW_INNER=1 PELMORA_SCREEN=$screen \
            xvfb-run -a -s "-noreset -screen 0 ${screen}x24" bash "$0" "$@" || exit 1
    done
    echo "PASS: the window fits small screens and draws in them"
    exit 0
fi

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/small_screens.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
mkdir -p "$work/config/pelmora"
screen_w=${PELMORA_SCREEN%x*} screen_h=${PELMORA_SCREEN#*x}

for kept in "" "window_size 1366 768"; do
    echo "$kept" >"$work/config/pelmora/settings.txt"
    cd "$work"
    "$bin" >"$work/stdout.txt" 2>"$work/stderr.txt" &
    pid=$!
    find_game_window
    echo "screen $PELMORA_SCREEN, settings '${kept}': window ${win_w}x${win_h}+${win_x}+${win_y}"
    [ "$win_w" -le "$screen_w" ] && [ "$win_h" -le "$screen_h" ] ||
        fail "a ${win_w}x${win_h} window on a $PELMORA_SCREEN screen"
    [ $((win_x + win_w)) -le "$screen_w" ] && [ $((win_y + win_h)) -le "$screen_h" ] ||
        fail "the window reaches off the $PELMORA_SCREEN screen at +${win_x}+${win_y}"
    # The title is drawn inside the window, not into a part of it off-screen:
    # its light shows there as the fade clears.
    lit() { above "$(bright "title_$PELMORA_SCREEN" 0 0 "$win_w" "$win_h")" 0.002; }
    wait_for_shot 20 "title_$PELMORA_SCREEN" "the title drawn in the ${win_w}x${win_h} window" lit
    close_window "$wid"
    await_exit "after the window was closed"
    [ "$rc" -eq 0 ] || fail "pelmora exited with $rc"
done
no_errors_beyond_warnings "$work/stderr.txt"
if [ -n "${PELMORA_E2E_KEEP:-}" ]; then echo "screenshots kept in $work"; else rm -rf "$work"; fi
