#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The sources keep to their layers: nothing includes a higher layer, the
# room and its entities reach nothing that draws, plays or rumbles, and no
# files include each other in a circle (tools/check_layers.py says how).
set -euo pipefail
python3 tools/check_layers.py .

# The check itself sees a model file that reaches SDL or a video header
# through an innocent-looking engine header, not only one that includes it.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/engine/core "$tree"/engine/video "$tree"/world "$tree"/entities
printf '#include "SDL.h"\n' >"$tree"/engine/core/keys_like.h
printf '#pragma once\n' >"$tree"/engine/video/picture.h
printf '#include "engine/video/picture.h"\n' >"$tree"/engine/core/names_like.h
printf '#include "engine/core/keys_like.h"\n' >"$tree"/world/a.cpp
printf '#include "engine/core/names_like.h"\n' >"$tree"/entities/b.cpp
printf '#include <GL/gl.h>\n' >"$tree"/entities/c.cpp
if python3 tools/check_layers.py "$tree" 2>"$tree"/out; then
    echo "FAIL: the layer check passed a model that reaches SDL, GL and a video header"
    exit 1
fi
for expected in "world/a.cpp: the model reaches SDL.h" "entities/b.cpp: the model reaches engine/video/picture.h" \
    "entities/c.cpp:1: the model includes GL/gl.h"; do
    grep -qF "$expected" "$tree"/out || { echo "FAIL: no \"$expected\" in:"; cat "$tree"/out; exit 1; }
done
echo "PASS: the layer check sees headers reached through others"
