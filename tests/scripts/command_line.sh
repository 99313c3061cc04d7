#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line of the real binary: --help lists every mode and option,
# --version prints the version, and an unknown option or a missing or bad
# value says what was wrong, shows the usage on standard error and exits 2,
# all before any window could open (there is no display here to open one).
# Usage: bash command_line.sh <pelmora binary> <build dir>
set -euo pipefail

bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/command_line.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A window would need this display, which does not exist.
export DISPLAY=:99 SDL_VIDEODRIVER=x11

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

run() { # name args... ; sets rc, and leaves out_NAME / err_NAME
    local name=$1
    shift
    rc=0
    "$bin" "$@" >"$work/out_$name" 2>"$work/err_$name" || rc=$?
}

run help --help
[ "$rc" -eq 0 ] || fail "--help exited $rc"
[ ! -s "$work/err_help" ] || fail "--help wrote to standard error: $(cat "$work/err_help")"
for word in --simulate --steps --room --door --input --trace --trace-entities --window --collected \
    --record --replay --speed --stay --check-rooms --reach --check-assets --screenshot --kinds --help --version "play the game"; do
    grep -q -- "$word" "$work/out_help" || fail "--help does not mention $word"
done
# The tests' own modes work but are not offered to players.
for word in --widgets-selftest --engine-selftest; do
    ! grep -q -- "$word" "$work/out_help" || fail "--help shows the test-only $word"
done
# One line each: every option starts its own line.
[ "$(grep -c -- '^ *--' "$work/out_help")" -ge 15 ] || fail "--help does not give each option a line"

run version --version
[ "$rc" -eq 0 ] || fail "--version exited $rc"
grep -qE '^pelmora [0-9]+\.[0-9]+' "$work/out_version" || fail "--version printed: $(cat "$work/out_version")"

# What was wrong, then the usage, on standard error; nothing on standard output.
while IFS='|' read -r name expect args; do
    # shellcheck disable=SC2086
    run "$name" $args
    [ "$rc" -eq 2 ] || fail "'$args' exited $rc, not 2: $(cat "$work/err_$name")"
    grep -qi -- "$expect" "$work/err_$name" || fail "'$args' did not say '$expect': $(cat "$work/err_$name")"
    grep -qi 'usage' "$work/err_$name" || fail "'$args' gave no usage"
    [ ! -s "$work/out_$name" ] || fail "'$args' wrote to standard output"
done <<'CASES'
unknown|unknown option '--fly'|--fly
misspelt|unknown option '--simualte'|--simualte --steps 3
stray|unexpected argument 'rooms'|rooms
missing|--steps needs a value|--simulate --steps
bad|whole number|--simulate --steps many
overflow|whole number|--simulate --steps 99999999999999999999999
negative|whole number|--simulate --steps -5
zero|whole number|--simulate --steps 0
signed|whole number|--simulate --steps +5
input_folder|--input: '/' is a folder|--simulate --steps 3 --input /
input_stream|--input: '/dev/zero' is a device|--simulate --steps 3 --input /dev/zero
input_missing|--input: '/nonexistent/script.txt' does not exist|--simulate --steps 3 --input /nonexistent/script.txt
window_zero|--window needs|--simulate --steps 3 --window 0x0
sim_unknown|unknown option '--fast'|--simulate --steps 3 --fast
record|usage|--record
replay_no_file|FILE, the input script to play, is required|--replay
replay_folder|'/' is a folder|--replay /
replay_speed|--speed needs a whole number from 1 to 100|--replay /dev/null --speed 101
replay_unknown|unknown option '--fast'|--replay /dev/null --fast
replay_two|unexpected argument 'b'|--replay a b
CASES
echo "PASS: --help, --version and bad options"
