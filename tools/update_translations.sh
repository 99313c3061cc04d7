#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the translation templates again from the code (po/pelmora.pot, the
# texts marked _(), C_() and N_()) and from the room files
# (po/rooms/pelmora-rooms.pot), then brings every language's catalog up to
# date with them: new texts come in untranslated, changed ones marked fuzzy.
# Run from anywhere; commit the templates and catalogs it changes.
set -euo pipefail
cd "$(dirname "$0")/.."

find engine game presentation world entities -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > po/.sources
xgettext --from-code=UTF-8 --language=C++ --keyword=_ --keyword=N_ --keyword=C_:1c,2 \
  --add-comments=TRANSLATORS: --add-location=file --sort-by-file --package-name=pelmora \
  --copyright-holder="The Pelmora developers" --files-from=po/.sources -o po/pelmora.pot
rm -f po/.sources
python3 tools/extract_room_texts.py rooms po/rooms/pelmora-rooms.pot

for template in po/pelmora.pot po/rooms/pelmora-rooms.pot; do
  dir=$(dirname "$template")
  for po in "$dir"/*.po; do
    [ -e "$po" ] || continue
    msgmerge --quiet --update --backup=none --no-wrap --add-location=file "$po" "$template"
  done
done
for po in po/*.po po/rooms/*.po; do
  [ -e "$po" ] || continue
  printf '%s: ' "$po"
  msgfmt -c --statistics -o /dev/null "$po"
done
