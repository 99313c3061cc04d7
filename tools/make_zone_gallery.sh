#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The zone gallery of docs/gallery.md: one picture of a room of each zone as
# the game draws it on entry, with `pelmora --screenshot` (no window needed),
# at twice the pixel size (672 x 384, 32-pixel cells).
# Usage: bash tools/make_zone_gallery.sh BINARY   (writes docs/zones/ZONE.png)
set -euo pipefail
bin=$(realpath "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$root/docs/zones"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
# zone room door: a room that shows the zone well, and the door to enter by
while read -r zone room door; do
    (cd "$root" && "$bin" --screenshot "$room" "$root/docs/zones/$zone.png" --door "$door" --window 672x384)
    echo "docs/zones/$zone.png"
done <<'LIST'
crew room_start in
hub room_spikes west
engineering room_gate_yard west
garden room_big west
archive room_laser_yard west
hull room_end_0 west
LIST
