#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM and SIGINT end the windowed game cleanly: the game in play exits
# 143 on SIGTERM, and a --record run exits 130 on SIGINT with its recording
# closed, the replay line at its end.
# Usage: bash stop_signals.sh <pelmora binary> <build dir>
set -euo pipefail
set -m
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/stop_signals.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

"$bin" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
find_game_window
kill -TERM "$pid"
await_exit "after SIGTERM"
[ "$rc" -eq 143 ] || fail "SIGTERM: the game exited $rc: $(cat "$work/stderr.txt")"

"$bin" --record "$work/rec.txt" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
find_game_window
log_mark
click_virtual 400 170
# The recording begins with play.
await_logged "$mark" '^push Play_State$' "play to begin"
kill -INT "$pid"
await_exit "after SIGINT"
[ "$rc" -eq 130 ] || fail "SIGINT: --record exited $rc: $(cat "$work/stderr.txt")"
grep -q '^# the game ran [0-9]* steps; replay with' "$work/rec.txt" ||
    fail "the recording was not closed: $(cat "$work/rec.txt")"

rm -rf "$work"
echo "PASS: stop signals end the window game cleanly"
