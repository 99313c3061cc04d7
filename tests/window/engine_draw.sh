#!/bin/bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window backend draws the engine's self-test picture (a checker
# quad and a line of text, the same the headless drawing test checks), saves
# a screenshot, and its pixels are checked here.
# Usage: engine_draw.sh <pelmora binary> <build dir>
set -euo pipefail
binary="$1"
out_dir="${2:-/tmp}"
shot="$out_dir/engine_draw.png"
rm -f "$shot"

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
unset PELMORA_HEADLESS
xvfb-run -a -s '-noreset -screen 0 1366x768x24' "$binary" --engine-selftest "$shot"
[ -s "$shot" ] || { echo "no screenshot written"; exit 1; }

# "r,g,b" of one pixel, 0 to 255.
pixel() {
    convert "$shot" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:
}
fail=0
expect() {  # x y expected what
    local got
    got=$(pixel "$1" "$2")
    if [ "$got" != "$3" ]; then echo "pixel ($1,$2), $4: expected $3, got $got"; fail=1; fi
}
# Quad from (32,32) to (288,288); the 8x8 checker shows as four 128-pixel squares.
expect 96 96 255,0,255 "checker top-left (magenta)"
expect 224 96 0,0,0 "checker top-right (black)"
expect 96 224 0,0,0 "checker bottom-left (black)"
expect 224 224 255,0,255 "checker bottom-right (magenta)"
expect 287 287 255,0,255 "last pixel inside the quad"
expect 288 288 26,51,102 "first pixel outside the quad (clear colour)"
expect 10 10 26,51,102 "background"

# The text, tinted yellow, starts at (320,32): some bright yellow pixels there.
brightest=$(convert "$shot" -crop 120x30+320+32 +repage -channel R -separate -format '%[fx:int(255*maxima)]' info:)
bluest=$(convert "$shot" -crop 120x30+320+32 +repage -channel B -separate -format '%[fx:int(255*maxima)]' info:)
if [ "$brightest" -lt 200 ] || [ "$bluest" -gt 110 ]; then
    echo "text: expected yellow pixels near (320,32), red max $brightest, blue max $bluest"
    fail=1
fi
exit $fail
