#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Only engine/ talks to OpenGL, the mixer, fonts, images and the XML parser;
# the game's folders use the engine's types, so they run without a window.
set -euo pipefail
hits=$(grep -rnE '#include *[<"](GL/|SDL_mixer|SDL_ttf|SDL_image|pugixml)' game world entities presentation || true)
if [ -n "$hits" ]; then
    echo "FAIL: platform headers outside engine/:" >&2
    echo "$hits" >&2
    exit 1
fi
echo "PASS: no platform headers outside engine/"
