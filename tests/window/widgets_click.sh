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
use_real_window
"$binary" --widgets-selftest &
pid=$!
# The window is 800 x 600; the button sits in its middle.
wid=""
for _ in $(seq 1 100); do
    wid=$(xdotool search --name "Pelmora widgets self-test" 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
done
if [ -z "$wid" ]; then
    kill "$pid" 2>/dev/null || true
    echo "no self-test window" >&2
    exit 1
fi
sleep 0.5
xdotool mousemove --window "$wid" 100 100
sleep 0.2
xdotool mousemove --window "$wid" 400 300
sleep 0.2
xdotool click 1
status=0
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    echo "the click did not reach the button" >&2
    exit 1
fi
wait "$pid" || status=$?
exit "$status"
