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

# Whether a window of the game (by its title: a new one takes the old one's
# place) has the geometry asked for; sets wid, win_* and now either way.
has_geometry() { # glob of "WxH+X+Y"
    local id X Y WIDTH HEIGHT SCREEN WINDOW
    now="no window"
    for id in $(xdotool search --name '^Pelmora$' 2>/dev/null); do
        WIDTH=""
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        [ -n "$WIDTH" ] || continue
        wid=$id win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT now="${WIDTH}x${HEIGHT}+${X}+${Y}"
        # shellcheck disable=SC2053
        [[ $now == $1 ]] && return 0
    done
    return 1
}
await_geometry() { # glob what
    wait_until 20 "$2" has_geometry "$1"
}
start_game() {
    "$bin" >>"$work/stdout.txt" 2>>"$work/stderr.txt" &
    pid=$!
    find_game_window
}
# Share of the middle of the window that is bright: the pause menu's
# buttons and their text are, the room's dark space behind them is not.
menu_light() { bright "$1" $((win_w / 4)) $((win_h / 4)) $((win_w / 2)) $((win_h / 2)); }
name_card() { above "$(bright "$1" $((win_w / 4)) $((win_h / 8)) $((win_w / 2)) $((win_h / 4)))" 0.005; }
no_name_card() { ! name_card "$1"; }
# Plays, then gives the focus to another window; prints how bright the middle
# was before and after (shots NAME_playing and NAME_away). With the game
# paused the menu fades in over the room: `expect` is paused or playing.
focus_away() { # name expect
    local progress="$XDG_DATA_HOME/pelmora/progress.txt"
    click_until_playing 400 170 "$progress"  # Play, or Continue on the second run
    # The first room's name comes over the view, then goes.
    wait_for_shot 10 "$1_playing" "the first room's name card" name_card "$1_playing"
    wait_for_shot 15 "$1_playing" "the first room's name card gone" no_name_card "$1_playing"
    local before
    before=$(menu_light "$1_playing")
    log_mark
    xlogo -geometry 100x100+0+0 &
    local logo=$!
    wait_until 10 "another window to give the focus to" has_window '^xlogo$'
    xdotool windowfocus --sync "$(xdotool search --name '^xlogo$' | head -n 1)"
    await_logged "$mark" '^window focus lost$' "the game to lose the focus"
    if [ "$2" = paused ]; then
        await_logged "$mark" '^push ' "the pause menu"
        lit() { above "$(menu_light "$1_away")" "$(awk -v b="$before" 'BEGIN { print b + 0.01 }')"; }
        wait_for_shot 10 "$1_away" "the pause menu to light the middle" lit "$1"
    else
        shot "$1_away"
        logged_since "$mark" '^push ' && fail "a state came up with the focus away: $(tail -n 3 "$PELMORA_DEBUG_LOG")"
    fi
    kill "$logo"
    echo "$before $(menu_light "$1_away")"
}
has_window() { xdotool search --name "$1" >/dev/null 2>&1; }
# The settings file holds the line.
has_setting() { grep -qx "$1" "$settings" 2>/dev/null; }
stop_game() {
    kill "$pid"
    wait "$pid" || true
}

echo "window_size 1024 576" >"$settings"
start_game
await_geometry "1024x576+*" "the window to open at 1024x576"
xdotool mousemove --sync $((win_x + win_w / 2)) $((win_y + win_h / 2))
press alt+Return
await_geometry "1366x768+0+0" "Alt+Enter to cover the display"
wait_until 5 "fullscreen stored: $(cat "$settings")" has_setting "fullscreen 1"
drawn_beyond() { above "$(mean fullscreen 1100 300 200 200)" 0.02; }
wait_for_shot 10 fullscreen "something drawn in fullscreen beyond the window's old size" drawn_beyond
xdotool mousemove --sync $((win_x + win_w / 2)) $((win_y + win_h / 2))
press alt+Return
await_geometry "1024x576+*" "Alt+Enter to give the window its size back"
wait_until 5 "windowed stored: $(cat "$settings")" has_setting "fullscreen 0"

# Focus lost in play: the pause menu comes up.
read -r before after < <(focus_away paused paused)
echo "middle lit in play $before, with the focus away $after"
above "$after" "$(awk -v b="$before" 'BEGIN { print b + 0.01 }')" || fail "losing the focus did not pause the game"
stop_game

# The setting off: play goes on behind another window.
printf 'window_size 1024 576\npause_on_focus_loss 0\n' >"$settings"
start_game
await_geometry "1024x576+*" "the window to open at 1024x576"
read -r before after < <(focus_away unpaused playing)
echo "with the setting off: $before, then $after"
above "$(awk -v b="$before" 'BEGIN { print b + 0.01 }')" "$after" || fail "the game paused with the setting off"
stop_game
grep -v '^Pelmora: ' "$work/stderr.txt" | grep -q . && fail "error output: $(cat "$work/stderr.txt")"
rm -rf "$work"
echo "PASS: Alt+Enter into fullscreen and back, focus loss pauses play unless set not to"
