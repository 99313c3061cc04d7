#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Prompts name the player's own controls on the device used last, in a real
# window under a virtual X server, at the station's first terminal (moved
# under the arrival spot so no walk is timed):
# - with Jump rebound to K its controls text shows a K cap where the Jump
#   line is: the same picture as a copy of the text whose Jump line names
#   Use, bound to K, and not the Space cap of the first bindings;
# - replayed with a pad's events, the prompt over the terminal, the panel's
#   "more" mark and its controls text show that pad's buttons: Xbox,
#   PlayStation and Nintendo pads each their own, none the keyboard's.
# Usage: bash prompts_devices.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
src=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/prompts_devices.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
progress="$work/data/pelmora/progress.txt"
mkdir -p "$work/config/pelmora" "$work/rooms"
cp "$src/rooms/template.xml" "$work/rooms/"

# The first room, its first terminal (at x 3) moved to x 1, where the player
# arrives; $1 replaces its controls text's Jump line.
first_room() { # jump_line
    python3 - "$src/rooms/room_start.xml" "$work/rooms/room_start.xml" "$1" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
at = text.index("<name>terminal</name>")
text = text[:at] + text[at:].replace("<x>3</x>", "<x>1</x>", 1)
text = text.replace("Jump: [jump].", sys.argv[3], 1)
open(sys.argv[2], "w", encoding="utf-8").write(text)
PY
}


# The panel's text lines, inside its frame: the middle five sevenths of the
# view's width, its middle half of height.
text_change() { # shot_a shot_b
    changed "$1" "$2" $((left + 7 * cell / 2)) $((top + 7 * cell / 2)) $((14 * cell)) $((3 * cell))
}
panel_change() { # shot_a shot_b
    changed "$1" "$2" $((left + 3 * cell)) $((top + 3 * cell)) $((15 * cell)) $((6 * cell))
}
# Opened: far from the room as it was; closed: far from the panel as it was
# (the room's name card may have faded meanwhile, so not the room's shot).
panel_changed() { [ "$(panel_change "$1" "$2")" -gt $((cell * cell)) ]; }
await_panel() { # shot_before new_shot opened|closed
    # Generous: a sanitizer build on two busy cores draws slowly.
    wait_for_shot 30 "$2" "the panel to be $3 ($2)" panel_changed "$1" "$2"
}

# The text as it rests: shots until two in a row show the same lines.
await_still() { # name
    shot "$1"
    for _ in $(seq 100); do
        sleep 0.1
        shot "$1_next"
        [ "$(text_change "$1" "$1_next")" -lt 8 ] && return
        cp "$work/$1_next.png" "$work/$1.png"
    done
    fail "the panel's text never came to rest ($1)"
}

# Starts a game, opens the terminal's story, closes it and opens its
# controls text with the use key; the shot of that is named $1.
controls_text_shot() { # name use_key
    rm -f "$progress"
    start_game_by_keys "$1"
    shot "$1_room"
    press "$2"
    await_panel "$1_room" "$1_story" opened
    press "$2"
    await_panel "$1_story" "$1_closed" closed
    press "$2"
    await_panel "$1_closed" "$1" opened
    await_still "$1"
    no_errors_beyond_warnings "$work/stderr_$1.txt"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# --- The keyboard: Jump on K -----------------------------------------------
first_room "Jump: [jump]."
printf 'key_jump K\n' >"$work/config/pelmora/settings.txt"
controls_text_shot jump_on_k e
printf 'key_use K\nkey_shoot E\n' >"$work/config/pelmora/settings.txt"
first_room "Jump: [use]."
controls_text_shot use_on_k k
rm -f "$work/config/pelmora/settings.txt"
first_room "Jump: [jump]."
controls_text_shot first_bindings e
same=$(text_change jump_on_k use_on_k)
other=$(text_change jump_on_k first_bindings)
echo "controls text: Jump on K vs Use on K $same, vs the first bindings $other"
[ "$same" -lt 8 ] || fail "Jump on K does not show the K cap"
[ "$other" -gt $((cell * cell / 16)) ] || fail "Jump on K shows what Space does"

# --- Pads, replayed: each family's buttons -----------------------------------
# The replay's pictures are of its window alone: the view fills it from (0, 0).
win_x=0 win_y=0
export -n XDG_CONFIG_HOME
for device in keyboard xbox playstation nintendo; do
    shots="$work/shots_$device"
    mkdir -p "$shots"
    {
        if [ "$device" = keyboard ]; then use="key down e"; up="key up e"; else
            echo "0 pad kind $device"
            use="pad button down 2"; up="pad button up 2"
        fi
        # The story, closed (a picture of the prompt), then the controls text (a picture of it).
        echo "40 $use"; echo "41 $up"
        echo "60 $use"; echo "61 $up"
        echo "75 key down f12"; echo "76 key up f12"
        echo "80 $use"; echo "81 $up"
        echo "110 key down f12"; echo "111 key up f12"
    } >"$work/$device.txt"
    (cd "$work" && "$bin" --replay "$work/$device.txt" --speed 4 --steps 130 --window 1366x768 \
        --screenshots "$shots" >"$work/replay_$device.txt" 2>&1) || fail "the $device replay failed"
    mapfile -t pictures < <(sed -n 's/^Screenshot saved to //p' "$work/replay_$device.txt")
    [ "${#pictures[@]}" -eq 2 ] || fail "the $device replay saved ${#pictures[@]} pictures, not 2"
    cp "${pictures[0]}" "$work/${device}_prompt.png"
    cp "${pictures[1]}" "$work/${device}.png"
done
win_w=1366 win_h=768
read -r cell left top < <(view_layout)
# The prompt two cells above the terminal at (1, 11); the view shows the
# room from its row 2 down, so it is in the view's row 7.
prompt_change() { # shot_a shot_b
    changed "$1_prompt" "$2_prompt" $((left + cell / 2)) $((top + 7 * cell)) $((2 * cell)) "$cell"
}
for a in keyboard xbox playstation nintendo; do
    for b in keyboard xbox playstation nintendo; do
        [[ "$a" < "$b" ]] || continue
        p=$(prompt_change "$a" "$b")
        t=$(text_change "$a" "$b")
        echo "$a vs $b: prompt $p, controls text $t"
        # Two pads' west buttons may differ in their letter alone (X, Y).
        [ "$p" -gt $((cell * cell / 40)) ] || fail "the use prompt is the same for $a and $b"
        [ "$t" -gt $((cell * cell / 40)) ] || fail "the controls text is the same for $a and $b"
    done
done
echo "PASS: a rebound key and each pad's own buttons show in the prompts"
if [ -n "${PELMORA_E2E_KEEP:-}" ]; then
    echo "screenshots kept in $work"
else
    rm -rf "$work"
fi
