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
panel_is() { # base_shot new_shot opened|closed
    local c
    c=$(panel_change "$1" "$2")
    if [ "$3" = opened ]; then [ "$c" -gt $((cell * cell)) ]; else [ "$c" -lt $((cell * cell / 8)) ]; fi
}
await_panel() { # base_shot new_shot opened|closed
    wait_for_shot 10 "$2" "the panel to be $3 ($2)" panel_is "$1" "$2" "$3"
}

# Waits until two shots in a row agree on the prompt and the panel: the room settled.
settled() { [ "$(prompt_change "$1" still_next)" -lt 4 ] && [ "$(panel_change "$1" still_next)" -lt 4 ]; }
await_still() { # shot
    shot "$1"
    for _ in $(seq 90); do
        sleep 0.1
        shot still_next
        settled "$1" && return
        mv "$work/still_next.png" "$work/$1.png"
    done
    fail "the room never held still"
}

open_close() { # key base opened_shot
    press "$1"
    await_panel "$2" "$3" opened
    press "$1"
    await_panel "$2" "$3_closed" closed
}

# --- The default use key: the E cap over the terminal ---------------------
room "Jump with [jump]." "Jump with K."
printf 'key_jump 107\n' >"$work/config/pelmora/settings.txt"
start_game_by_keys first
await_still room_e
open_close e room_e placeholder
press Escape Up Return  # the pause menu's last choice, Quit
await_exit "after Quit"

# --- Use on U: its cap, and U opens the panel ------------------------------
printf 'key_jump 107\nkey_use 117\n' >"$work/config/pelmora/settings.txt"
rm -f "$progress"
start_game_by_keys second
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
