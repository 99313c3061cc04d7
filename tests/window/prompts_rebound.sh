#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The use prompt follows its key, in a real window under a virtual X
# server: with the first bindings E opens a terminal's panel under the E cap;
# with Use rebound to U the prompt over the terminal is no longer the E cap,
# and U opens the panel. (prompts_devices.sh shows a rebound key in a text.)
# Usage: bash prompts_rebound.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/prompts_rebound.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
progress="$work/data/pelmora/progress.txt"
mkdir -p "$work/config/pelmora" "$work/rooms"

# One room the size of the view; the player arrives standing on the terminal.
room() { # message alt
    {
        echo "<room><name>room_start</name><cells><width>21</width><height>12</height><data>"
        for _ in $(seq 11); do echo "---------------------"; done
        echo "_____________________"
        echo "</data></cells><entities>"
        echo "<entity><name>door</name><x>0</x><y>9</y><flags><flag><key>door_name</key><value>in</value></flag><flag><key>height</key><value>2</value></flag></flags></entity>"
        echo "<entity><name>terminal</name><x>1</x><y>10</y><flags><flag><key>message</key><value>$1</value></flag><flag><key>alt</key><value>$2</value></flag></flags></entity>"
        echo "</entities></room>"
    } >"$work/rooms/room_start.xml"
}
cp "$(dirname "$0")/../../rooms/template.xml" "$work/rooms/"

start_game() { # log name
    cd "$work"
    "$bin" >"$work/stdout_$1.txt" 2>"$work/stderr_$1.txt" &
    pid=$!
    find_game_window
    xdotool mousemove --sync $((win_x + 5)) $((win_y + 5))
    read -r cell left top < <(view_layout)
    # Return on the title until a room is entered (entering writes the progress).
    touch "$work/before_return"
    sleep 0.05
    for _ in $(seq 40); do
        xdotool key Return
        sleep 0.25
        [ "$progress" -nt "$work/before_return" ] && break
    done
    [ "$progress" -nt "$work/before_return" ] || fail "Return did not leave the title"
}

# The panel: the middle five sevenths of the view's width, its middle half
# of height; its text lines are the upper part, clear of the "more" mark.
panel_change() { # shot_a shot_b
    changed "$1" "$2" $((left + 3 * cell)) $((top + 3 * cell)) $((15 * cell)) $((6 * cell))
}
# The prompt, two cells above the terminal at (1, 10): cells (0..3, 7..8).
prompt_change() { # shot_a shot_b
    changed "$1" "$2" "$left" $((top + 7 * cell)) $((3 * cell)) $((2 * cell))
}

# Waits until the panel differs from the shot named (or is back to it).
await_panel() { # base_shot new_shot opened|closed
    for _ in $(seq 60); do
        sleep 0.1
        shot "$2"
        local c
        c=$(panel_change "$1" "$2")
        if [ "$3" = opened ] && [ "$c" -gt $((cell * cell)) ]; then return; fi
        if [ "$3" = closed ] && [ "$c" -lt $((cell * cell / 8)) ]; then return; fi
    done
    fail "the panel never $3 ($2)"
}

# Waits until two shots in a row agree on the prompt and the panel: the room settled.
await_still() { # shot
    shot "$1"
    for _ in $(seq 60); do
        sleep 0.15
        shot still_next
        if [ "$(prompt_change "$1" still_next)" -lt 4 ] && [ "$(panel_change "$1" still_next)" -lt 4 ]; then return; fi
        mv "$work/still_next.png" "$work/$1.png"
    done
    fail "the room never held still"
}

open_close() { # key base opened_shot
    xdotool key "$1"
    await_panel "$2" "$3" opened
    xdotool key "$1"
    await_panel "$2" "$3_closed" closed
}

# --- The default use key: the E cap over the terminal ---------------------
room "Jump with [jump]." "Jump with K."
printf 'key_jump 107\n' >"$work/config/pelmora/settings.txt"
start_game first
await_still room_e
open_close e room_e placeholder
xdotool key Escape
sleep 0.5
xdotool key Up
sleep 0.2
xdotool key Return
await_exit "after Quit"

# --- Use on U: its cap, and U opens the panel ------------------------------
printf 'key_jump 107\nkey_use 117\n' >"$work/config/pelmora/settings.txt"
rm -f "$progress"
start_game second
await_still room_u
echo "prompt change: E cap vs U cap $(prompt_change room_e room_u)"
[ "$(prompt_change room_e room_u)" -gt $((cell * cell / 16)) ] || fail "the prompt still shows the E cap"
open_close u room_u with_u
no_errors_beyond_warnings "$work/stderr_first.txt"
no_errors_beyond_warnings "$work/stderr_second.txt"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "PASS: the use prompt follows its key"
if [ -n "${PELMORA_E2E_KEEP:-}" ]; then
    echo "screenshots kept in $work"
else
    rm -rf "$work"
fi
