#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed game: `cmake --install` (staged under a temporary DESTDIR)
# lays out the binary, its data, a menu entry, an icon, the AppStream
# metainfo and the manual page; the installed
# binary then starts from an unrelated folder, shows the title, starts a game,
# saves its room into the player's data folder and not the installed one, and
# ends with exit code 0 when its window is closed the way a desktop closes it
# (WM_DELETE_WINDOW).
# Usage: bash e2e_install.sh <pelmora binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/window_test.bash"
run_under_xvfb "$@"

build=$(realpath "$2")
work=$(mktemp -d "$build/e2e_install.XXXXXX")
use_real_window
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"

DESTDIR="$work/stage" cmake --install "$build" >"$work/install.log" || fail "cmake --install failed"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root="$work/stage$prefix"

# The binary and everything it reads.
[ -x "$root/bin/pelmora" ] || fail "no executable $prefix/bin/pelmora"
data="$root/share/pelmora"
for list in textures fonts colors sounds; do
    [ -f "$data/assets/$list.txt" ] || fail "no assets/$list.txt in the data folder"
done
# The data folder holds the game's data only: no menu entry, icon or notes.
[ "$(ls "$data")" = "$(printf 'assets\nrooms')" ] || fail "the data folder holds $(ls "$data" | tr '\n' ' ')"
leftover=$(find "$data" \( -name '*.desktop' -o -name 'README*' -o -path '*/icons*' \) -print -quit)
[ -z "$leftover" ] || fail "the data folder holds $leftover, which is no game data"
# Every language's catalogs, where gettext's go.
for lang in de fr es ru; do
    for domain in pelmora pelmora-rooms; do
        [ -f "$root/share/locale/$lang/LC_MESSAGES/$domain.mo" ] || fail "no $lang catalog $domain.mo under share/locale"
    done
done
for room in room_start room_00 template; do
    [ -f "$data/rooms/$room.xml" ] || fail "no rooms/$room.xml in the data folder"
done
# Every picture and sound the databases name, when given relative to assets/.
while read -r name path _; do
    case "$name" in '' | '#'*) continue ;; esac
    case "$path" in /*) continue ;; esac
    [ -f "$data/assets/$path" ] || fail "assets name $name -> $path, which is not installed"
done < <(cat "$data/assets/textures.txt" "$data/assets/sounds.txt")

# The menu entry starts the installed binary and names an installed icon.
entry="$root/share/applications/org.pelmora.Pelmora.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Type=Application' "$entry" || fail "the desktop entry is no application"
grep -qx 'Name=Pelmora' "$entry" || fail "the desktop entry is not named Pelmora"
grep -qx "Exec=$prefix/bin/pelmora" "$entry" || fail "the desktop entry does not start $prefix/bin/pelmora"
icon=$(sed -n 's/^Icon=//p' "$entry")
found=""
for f in "$root"/share/icons/hicolor/*x*/apps/"$icon".png; do
    [ -f "$f" ] || continue
    size=$(identify -format '%wx%h' "$f")
    [ "$(basename "$(dirname "$(dirname "$f")")")" = "$size" ] || fail "icon $f is $size, not its folder's size"
    found=$f
done
[ -n "$found" ] || fail "no icon $icon.png in the icon theme"
for size in 16 32 48 64 128 256; do
    [ -f "$root/share/icons/hicolor/${size}x$size/apps/$icon.png" ] || fail "no $size px icon"
done
[ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
fi

# Beside the entry: the AppStream metainfo, naming that entry and valid, and
# the manual page, which reads as one.
metainfo="$root/share/metainfo/org.pelmora.Pelmora.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo in share/metainfo"
grep -q '<launchable type="desktop-id">org.pelmora.Pelmora.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name its desktop entry"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "the metainfo does not validate: $(cat "$work/appstream.log")"
manual="$root/share/man/man6/pelmora.6"
[ -f "$manual" ] || fail "no manual page share/man/man6/pelmora.6"
man -l "$manual" 2>/dev/null | grep -q -- '--simulate' || {
    # Without man(1) the page is still troff with its sections.
    grep -q '^\.SH OPTIONS' "$manual" || fail "the manual page has no OPTIONS"
}

# Started by its full path from a folder that holds nothing of the game.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
"$root/bin/pelmora" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
find_game_window

await_faded_in title
title_mean=$(mean title 0 0 "$win_w" "$win_h")
echo "installed title brightness $title_mean"
above "$title_mean" 0.02 || fail "the installed game's title stays black"

# Enter on the title does nothing (keys are ignored there), so Play is clicked:
# the pointer already rests on it.
xdotool click 1
game_drawn() { [ "$(changed title play 0 0 "$win_w" "$win_h")" -gt $((win_w * win_h / 4)) ]; }
wait_for_shot 15 play "a game drawn after Play" game_drawn
play_mean=$(mean play 0 0 "$win_w" "$win_h")
echo "installed play brightness $play_mean"
[ "$(changed title play 0 0 "$win_w" "$win_h")" -gt $((win_w * win_h / 4)) ] || fail "Play did not start a game"

# F5 saves the room, but never into the installed data: the file goes to the
# player's data folder, and the console says where.
before=$(cd "$data" && find . -type f -exec md5sum {} + | LC_ALL=C sort)
xdotool key F5
saved="$XDG_DATA_HOME/pelmora/rooms/room_start.xml"
wait_until 10 "the console's line for the save" has_line "$work/stdout.txt" "^Room saved to $saved\$"
[ -f "$saved" ] || fail "F5 wrote no $saved"
grep -qx "Room saved to rooms/room_start" "$work/stdout.txt" || fail "no save line on the console"
grep -qx "Room saved to $saved" "$work/stdout.txt" || fail "the console does not give the saved file's path"
[ "$(cd "$data" && find . -type f -exec md5sum {} + | LC_ALL=C sort)" = "$before" ] ||
    fail "F5 changed the installed data folder"

close_window "$wid" || fail "could not ask the window to close"
await_exit "after its window was closed"
[ "$rc" -eq 0 ] || fail "pelmora exited with $rc after its window was closed"
no_errors_beyond_warnings "$work/stderr.txt"
echo "PASS: installed, started from elsewhere, played and closed"
cd /
rm -rf "$work"
