#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The video settings in a real window under a virtual X server with no
# window manager: Fullscreen covers the whole screen and Windowed gives the
# window its size back; the scaling choice is stored; a window resized by
# hand opens at that size the next time.
# Usage: bash video_settings.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/video_settings.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
settings="$work/config/pelmora/settings.txt"
mkdir -p "$work/config/pelmora"
echo "window_size 1024 576" >"$settings"

start_game() {
    cd "$work"
    "$bin" >"$work/stdout.txt" 2>"$work/stderr.txt" &
    pid=$!
    find_game_window
}
# Into or out of fullscreen the game makes its window anew, and a loaded
# machine may take a while: looks for the game's window (by its title, the
# old one may be gone) until one has the geometry asked for, or 10 s pass.
has_geometry() { # glob of "WxH+X+Y"; sets wid, win_x, win_y, win_w, win_h and now
    local id X Y WIDTH HEIGHT SCREEN WINDOW
    now="no window"
    for id in $(xdotool search --name '^Pelmora$' 2>/dev/null); do
        WIDTH=""
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        [ -n "$WIDTH" ] || continue
        wid=$id win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
        now="${WIDTH}x${HEIGHT}+${X}+${Y}"
        # shellcheck disable=SC2053
        if [[ $now == $1 ]]; then return 0; fi
    done
    return 1
}
await_geometry() { # glob
    succeeds_within 10 has_geometry "$1" || true  # the caller's check says what was found instead
}
# The settings screen drawn in the window as it is now.
settings_drawn() { above "$(mean toggle_before $((win_w / 4)) $((win_h / 8)) $((win_w / 2)) $((win_h / 4)))" 0.02; }
await_settings_drawn() { wait_for_shot 10 toggle_before "the video settings drawn" settings_drawn; }

# Clicks the Windowed/Fullscreen choice once the settings are drawn in the
# window as it is now, and waits for the geometry that follows; a click that
# a window being made anew missed is given again.
toggle_fullscreen() { # glob of the geometry expected after
    local tries
    for tries in 1 2 3; do
        await_settings_drawn
        click_virtual 400 107
        await_geometry "$1"
        if [[ $now == $1 ]]; then break; fi
        echo "after click $tries the window is $now, not $1: clicking again"
    done
    await_settings_drawn
}

start_game
[ "${win_w}x${win_h}" = 1024x576 ] || fail "the window did not open at its saved 1024x576: ${win_w}x${win_h}"
await_faded_in title
log_mark
click_virtual 400 350  # Video settings (no progress: the fourth row)
await_logged "$mark" '^push Video_Settings_State$' "the video settings"
shot video_over_title
toggle_fullscreen "1366x768+0+0"  # Windowed -> Fullscreen
echo "fullscreen: $now"
[ "$now" = "1366x768+0+0" ] || fail "fullscreen does not cover the screen without a window manager: $now"
shot fullscreen
# The settings screen is drawn across the whole screen, not in the old corner.
above "$(mean fullscreen 1100 300 200 200)" 0.02 || fail "nothing drawn where the small window was not"
grep -q '^fullscreen 1$' "$settings" || fail "fullscreen not stored"
grep -q '^window_size 1024 576$' "$settings" || fail "the windowed size was lost: $(cat "$settings")"
toggle_fullscreen "1024x576+*"  # back to windowed
echo "windowed again: $now"
case "$now" in 1024x576+*) ;; *) fail "Windowed did not give the window its size back: $now" ;; esac
click_virtual 400 162  # scaling: fill the window
wait_until 5 "the scaling choice stored" has_line "$settings" '^scaling fill$'
press Escape

# Resized by hand, then closed the way a desktop closes it.
log_mark
xdotool windowsize "$wid" 900 640
await_logged "$mark" '^window size 900x640$' "the game to see its window resized"
close_window "$wid"
await_exit "after the window was closed"
[ "$rc" -eq 0 ] || fail "pelmora exited with $rc"
grep -q '^window_size 900 640$' "$settings" || fail "the hand-made size is not kept: $(cat "$settings")"
start_game
[ "${win_w}x${win_h}" = 900x640 ] || fail "the window did not come back at 900x640: ${win_w}x${win_h}"
close_window "$wid"
await_exit "after the window was closed"
no_errors_beyond_warnings "$work/stderr.txt"
echo "PASS: fullscreen without a window manager, scaling stored, a resized window kept"
if [ -n "${PELMORA_E2E_KEEP:-}" ]; then echo "screenshots kept in $work"; else rm -rf "$work"; fi
