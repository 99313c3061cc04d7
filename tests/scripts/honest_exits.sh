#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Headless runs end honestly: a write that fails is an error naming the file,
# SIGTERM and SIGINT stop a run between steps with the trace whole and exit
# 143 or 130, without a display the game says so and exits 1 while the
# headless mode needs none, and so it does with no assets at all.
# Usage: bash honest_exits.sh <pelmora binary> <build dir>
set -euo pipefail
# Background runs get their own process group, so they take SIGINT.
set -m

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/honest_exits.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$(dirname "$0")/../sim/jump"
export PELMORA_HEADLESS=1

fail() { echo "FAIL: $*" >&2; exit 1; }

# Writes that cannot land.
rc=0
"$bin" --simulate --steps 20 --trace /dev/full >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] || fail "--trace /dev/full exited $rc"
grep -q "/dev/full" "$work/err" || fail "the message does not name the file: $(cat "$work/err")"
rc=0
"$bin" --simulate --steps 20 --trace - >/dev/full 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] || fail "--trace - into a full disk exited $rc"
grep -q "standard output" "$work/err" || fail "the message does not say standard output: $(cat "$work/err")"
# Console lines alone (a save's line) on a full standard output.
rc=0
"$bin" --simulate --steps 5 >/dev/full 2>"$work/err" </dev/null || rc=$?
[ "$rc" -eq 0 ] || fail "a run that printed nothing failed: $(cat "$work/err")"

# Stop signals end a long run between steps; the trace ends with a whole line.
for case in TERM:143 INT:130; do
    sig=${case%%:*} want=${case##*:}
    "$bin" --simulate --steps 100000000 --trace "$work/trace.jsonl" >/dev/null 2>"$work/err" &
    pid=$!
    for _ in $(seq 100); do
        [ -s "$work/trace.jsonl" ] && break
        sleep 0.05
    done
    [ -s "$work/trace.jsonl" ] || fail "the run wrote no trace"
    kill -s "$sig" "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "SIG$sig did not stop --simulate"; }
    rc=0
    wait "$pid" || rc=$?
    [ "$rc" -eq "$want" ] || fail "SIG$sig: exit $rc, not $want"
    last=$(tail -c 2 "$work/trace.jsonl" | od -An -c | tr -d ' ')
    [ "$last" = '}\n' ] || fail "SIG$sig: the trace ends mid-line"
    rm -f "$work/trace.jsonl"
done

# No display: the game says so; the headless mode runs.
rc=0
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PELMORA_HEADLESS \
    XDG_CONFIG_HOME="$work/config" "$bin" >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] || fail "without a display the game exited $rc"
grep -qi "no display" "$work/err" || fail "without a display: $(cat "$work/err")"
rc=0
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PELMORA_HEADLESS \
    "$bin" --simulate --steps 5 >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 0 ] || fail "--simulate without a display exited $rc: $(cat "$work/err")"

# No assets at all (an empty assets/ beside the binary): said, exit 1, no window opened.
mkdir -p "$work/bare/assets"
cp "$bin" "$work/bare/pelmora"
rc=0
timeout 20 env SDL_VIDEODRIVER=offscreen XDG_CONFIG_HOME="$work/config" "$work/bare/pelmora" >/dev/null \
    2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] || fail "with no assets the game exited $rc"
grep -q "holds none of the game's lists" "$work/err" || fail "with no assets: $(cat "$work/err")"

echo "PASS: honest exits"
