#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Command lines say what really happened: a room or door that is not there
# exits 2 naming it, a script step past the bound is refused when read,
# --record touches no file before it has a window and never waits on a FIFO,
# messages name a link loop and an unreachable display for what they are and
# show control bytes escaped, and the long checks end on SIGTERM and SIGINT
# with 143 and 130.
# Usage: bash honest_command_lines.sh <pelmora binary> <build dir>
set -euo pipefail
set -m
bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/honest_command_lines.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export PELMORA_HEADLESS=1 XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

printf '9223372036854775807 key down a\n' >"$work/huge.txt"
ln -s loop_b "$work/loop_a"
ln -s loop_a "$work/loop_b"
# want exit | text standard error must hold | command line
cases=(
    "2|there is no room 'nothere'|--simulate --steps 5 --room nothere"
    "2|has no door 'nowhere'|--simulate --steps 5 --door nowhere"
    "2|there is no room 'nothere'|--screenshot nothere $work/x.png"
    "2|has no door 'nowhere'|--screenshot room_start $work/x.png --door nowhere"
    "2|bad step number '9223372036854775807'|--simulate --steps 5 --input $work/huge.txt"
    "2|bad step number '9223372036854775807'|--replay $work/huge.txt"
    "2|loop of symbolic links|--simulate --steps 5 --input $work/loop_a"
)
for case in "${cases[@]}"; do
    IFS='|' read -r want text line <<<"$case"
    rc=0
    # shellcheck disable=SC2086
    timeout 20 "$bin" $line >/dev/null 2>"$work/err" || rc=$?
    [ "$rc" -eq "$want" ] || fail "$line: exit $rc, not $want: $(cat "$work/err")"
    grep -qF "$text" "$work/err" || fail "$line: no \"$text\" in: $(cat "$work/err")"
done
[ ! -e "$work/x.png" ] || fail "a refused --screenshot made its file"

# Control bytes of an argument are shown escaped, never sent to the terminal.
rc=0
"$bin" --simulate --steps 5 $'--\e[31mred' >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 2 ] || fail "a bad option exited $rc"
grep -qF '\x1b[31mred' "$work/err" || fail "the escape is not shown escaped: $(cat -v "$work/err")"
! grep -q $'\e' "$work/err" || fail "a raw escape byte reached standard error"
# A line end in a name cannot make a message look like two.
rc=0
"$bin" --simulate --steps 5 --room $'room_start\nFAKE' >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 2 ] || fail "a room name with a line end exited $rc"
grep -qF "'room_start\x0aFAKE'" "$work/err" || fail "the line end is not shown escaped: $(cat "$work/err")"
! grep -q '^FAKE' "$work/err" || fail "a name's line end started a line of the message"

# --record: no display, no file touched; a FIFO is refused, never waited on.
printf 'an earlier recording\n' >"$work/kept.txt"
rc=0
timeout 20 env -u PELMORA_HEADLESS -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:9999 \
    "$bin" --record "$work/kept.txt" >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] || fail "--record without a display exited $rc"
[ "$(cat "$work/kept.txt")" = "an earlier recording" ] || fail "--record emptied its file before finding no display"
grep -q "cannot reach the display DISPLAY=:9999" "$work/err" || fail "an unreachable display: $(cat "$work/err")"
! grep -q "DISPLAY and WAYLAND_DISPLAY are not set" "$work/err" || fail "a display that is set was said to be not set: $(cat "$work/err")"
mkfifo "$work/fifo"
rc=0
timeout 20 "$bin" --record "$work/fifo" >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 2 ] || fail "--record into a FIFO exited $rc"
grep -q "FIFO" "$work/err" || fail "--record into a FIFO: $(cat "$work/err")"

# The reach proof takes minutes: a stop signal ends it with its status.
for case in TERM:143 INT:130; do
    sig=${case%%:*} want=${case##*:}
    "$bin" --check-rooms --reach >/dev/null 2>&1 &
    pid=$!
    sleep 0.3
    kill -s "$sig" "$pid"
    rc=0
    timeout 20 tail --pid="$pid" -f /dev/null || fail "SIG$sig did not end --check-rooms --reach"
    wait "$pid" || rc=$?
    [ "$rc" -eq "$want" ] || fail "--check-rooms --reach on SIG$sig: exit $rc, not $want"
done
echo "PASS: honest command lines"
