#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sharing a station from the command line: the shipped station exported and
# imported into a player's folders comes back byte for byte; a second import
# is refused without --replace and taken with it; a refused import says why,
# exits 1 and installs nothing; and the player's progress, settings, edited
# rooms and other stations stay as they were throughout.
# Usage: bash packs.sh <pelmora binary> <build dir>
set -euo pipefail
bin=$(realpath "$1")
build=$(realpath "${2:-.}")
source_dir=$(pwd)
work=$(mktemp -d "$build/packs.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
player="$XDG_DATA_HOME/pelmora"
mkdir -p "$player/rooms" "$player/packs/other" "$XDG_CONFIG_HOME/pelmora"
printf 'room room_02\ndoor west\n' >"$player/progress.txt"
printf 'key_jump 106\n' >"$XDG_CONFIG_HOME/pelmora/settings.txt"
printf '<room><broken' >"$player/rooms/room_start.xml"
printf '<pack><id>other</id></pack>' >"$player/packs/other/pack.xml"
others() { (cd "$HOME" && find . -path ./data/pelmora/packs/pelmora -prune -o -printf '%p %s %m\n' | sort &&
    find . -path ./data/pelmora/packs/pelmora -prune -o -type f -exec sha256sum {} + | sort); }
others >"$work/before"
untouched() { others | cmp -s "$work/before" - || fail "$1 changed the player's other files"; }

"$bin" --export-pack "$source_dir/rooms" "$work/station.zip" >/dev/null || fail "--export-pack exited $?"
[ -z "$(find "$work" -maxdepth 1 -name '.*tmp*')" ] || fail "--export-pack left a temporary file"

"$bin" --import-pack "$work/station.zip" >"$work/out" || fail "--import-pack exited $?"
grep -q "pelmora" "$work/out" || fail "--import-pack did not say what it installed: $(cat "$work/out")"
diff -r "$source_dir/rooms" "$player/packs/pelmora" || fail "the imported station differs from the shipped one"
untouched "--import-pack"

rc=0
"$bin" --import-pack "$work/station.zip" >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] || fail "a second import exited $rc"
grep -q "already installed" "$work/err" || fail "a second import did not say why: $(cat "$work/err")"
"$bin" --import-pack "$work/station.zip" --replace >/dev/null || fail "--replace exited $?"
diff -r "$source_dir/rooms" "$player/packs/pelmora" || fail "the replaced station differs from the shipped one"

printf 'not a zip' >"$work/bad.zip"
rc=0
"$bin" --import-pack "$work/bad.zip" >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] || fail "a bad zip exited $rc"
grep -q "bad.zip" "$work/err" || fail "a bad zip's refusal does not name it: $(cat "$work/err")"
[ "$(ls -A "$player/packs" | sort | tr '\n' ' ')" = "other pelmora " ] || fail "a refused import left: $(ls -A "$player/packs")"
untouched "a refused import"

rc=0
"$bin" --import-pack >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "--import-pack without a file exited $rc"
echo "PASS: a station exported and imported through the player's folders"
