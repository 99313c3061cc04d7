#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's own keys and focus, in a real window under a virtual X server:
# Alt+Enter goes fullscreen over the display (with no window manager to help)
# and back to the window's size, the choice kept; in play, another window
# taking the focus pauses the game, and with the setting off it does not.
# Usage: bash window_keys.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/window_keys.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
settings=$XDG_CONFIG_HOME/pelmora/settings.txt
mkdir -p "$(dirname "$settings")"
cd "$work"

# Waits up to 10 s for the game's window (by its title: a new one takes the
# old one's place) to have the geometry asked for; sets wid, win_* and now.
await_geometry() { # glob of "WxH+X+Y"
    local id X Y WIDTH HEIGHT SCREEN WINDOW
    now="no window"
    for _ in $(seq 50); do
        for id in $(xdotool search --name '^Pelmora$' 2>/dev/null); do
            WIDTH=""
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
            [ -n "$WIDTH" ] || continue
            wid=$id win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT now="${WIDTH}x${HEIGHT}+${X}+${Y}"
            # shellcheck disable=SC2053
            [[ $now == $1 ]] && return 0
        done
        sleep 0.2
    done
    return 0
}
start_game() {
    "$bin" >>"$work/stdout.txt" 2>>"$work/stderr.txt" &
    pid=$!
    find_game_window
}
# Share of the middle of the window that is bright: the pause menu's
# buttons and their text are, the room's dark space behind them is not.
menu_light() { bright "$1" $((win_w / 4)) $((win_h / 4)) $((win_w / 2)) $((win_h / 2)); }
# Plays, then gives the focus to another window; prints how bright the middle
# was before and after (shots NAME_playing and NAME_away).
focus_away() { # name
    sleep 5  # the title's fade
    click_virtual 400 170  # Play
    sleep 3
    shot "$1_playing"
    xlogo -geometry 100x100+0+0 &
    local logo=$!
    local id=""
    for _ in $(seq 50); do
        id=$(xdotool search --name '^xlogo$' 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no other window to give the focus to"
    xdotool windowfocus --sync "$id"
    sleep 1.5
    kill "$logo"
    shot "$1_away"
    echo "$(menu_light "$1_playing") $(menu_light "$1_away")"
}
# The settings file gets the line within 5 s.
await_setting() { # line
    for _ in $(seq 25); do
        grep -qx "$1" "$settings" 2>/dev/null && return 0
        sleep 0.2
    done
    return 1
}
stop_game() {
    kill "$pid"
    wait "$pid" || true
}

echo "window_size 1024 576" >"$settings"
start_game
await_geometry "1024x576+*"
[ "${win_w}x${win_h}" = 1024x576 ] || fail "the window did not open at 1024x576: $now"
sleep 2
xdotool mousemove --sync $((win_x + win_w / 2)) $((win_y + win_h / 2)); xdotool key alt+Return
await_geometry "1366x768+0+0"
[ "$now" = "1366x768+0+0" ] || fail "Alt+Enter did not cover the display: $now"
await_setting "fullscreen 1" || fail "fullscreen not stored: $(cat "$settings")"
sleep 1
shot fullscreen
above "$(mean fullscreen 1100 300 200 200)" 0.02 || fail "nothing drawn in fullscreen beyond the window's old size"
xdotool mousemove --sync $((win_x + win_w / 2)) $((win_y + win_h / 2)); xdotool key alt+Return
await_geometry "1024x576+*"
case "$now" in 1024x576+*) ;; *) fail "Alt+Enter did not give the window its size back: $now" ;; esac
await_setting "fullscreen 0" || fail "windowed not stored: $(cat "$settings")"

# Focus lost in play: the pause menu comes up.
read -r before after < <(focus_away paused)
echo "middle lit in play $before, with the focus away $after"
above "$after" "$(awk -v b="$before" 'BEGIN { print b + 0.01 }')" || fail "losing the focus did not pause the game"
stop_game

# The setting off: play goes on behind another window.
printf 'window_size 1024 576\npause_on_focus_loss 0\n' >"$settings"
start_game
await_geometry "1024x576+*"
read -r before after < <(focus_away unpaused)
echo "with the setting off: $before, then $after"
above "$(awk -v b="$before" 'BEGIN { print b + 0.01 }')" "$after" || fail "the game paused with the setting off"
stop_game
grep -v '^Pelmora: ' "$work/stderr.txt" | grep -q . && fail "error output: $(cat "$work/stderr.txt")"
rm -rf "$work"
echo "PASS: Alt+Enter into fullscreen and back, focus loss pauses play unless set not to"
