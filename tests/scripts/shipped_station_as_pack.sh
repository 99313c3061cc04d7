#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped rooms are a station like any other: its routes through the
# whole station play the same, step for step, when --pack names it by its id
# or by its folder, and the room checker passes it as a pack.
# Usage: bash shipped_station_as_pack.sh <pelmora binary> <build dir>
set -euo pipefail
bin=$(realpath "$1")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/shipped_station_as_pack.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export PELMORA_HEADLESS=1 HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"

for route in tests/routes/station*.txt; do
    name=$(basename "$route" .txt)
    steps=$(sed -n 's/^# steps: *//p' "$route" | head -n 1)
    "$bin" --simulate --steps "$steps" --input "$route" --trace "$work/$name.jsonl"
    for pack in pelmora "$PWD/rooms"; do
        "$bin" --simulate --pack "$pack" --steps "$steps" --input "$route" --trace "$work/$name.pack.jsonl" ||
            fail "$route with --pack $pack exited $?"
        cmp -s "$work/$name.jsonl" "$work/$name.pack.jsonl" ||
            fail "$route plays otherwise with --pack $pack: $(cmp "$work/$name.jsonl" "$work/$name.pack.jsonl" | head -n 1)"
    done
    tail -n 1 "$work/$name.jsonl" | grep -q '"finished":true' || fail "$route did not finish the station"
done
"$bin" --check-rooms --pack pelmora >"$work/check.txt" || fail "--check-rooms --pack pelmora: $(tail -n 5 "$work/check.txt")"
grep -q " rooms checked, 0 problems" "$work/check.txt" || fail "--check-rooms --pack pelmora: $(tail -n 1 "$work/check.txt")"
echo "PASS: the shipped station plays and checks the same as a pack"
