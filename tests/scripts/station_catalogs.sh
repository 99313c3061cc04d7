#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A station of one's own carries its translations in DIR/locale: the
# extractor writes its template under the contexts the game looks texts up
# by, and --check-rooms DIR checks each language's text in the panel, so a
# German text too long for it is named, and a fitting one passes.
# Usage: bash station_catalogs.sh <pelmora binary> <build dir>
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r rooms "$work/station"
mkdir -p "$work/station/locale/de/LC_MESSAGES"
python3 tools/extract_room_texts.py "$work/station" "$work/station/locale/pelmora-station.pot"
grep -q '^msgctxt "room_start terminal 3,11 message"$' "$work/station/locale/pelmora-station.pot" ||
    fail "the template has no context for the docking bay's first terminal"

# The first terminal's text, from the template, translated.
catalog() { # translation
    python3 - "$work/station/locale/pelmora-station.pot" "$1" >"$work/de.po" <<'PY'
import re, sys
pot, text = open(sys.argv[1], encoding="utf-8").read(), sys.argv[2]
entry = re.search(r'(msgctxt "room_start terminal 3,11 message"\nmsgid (?:".*"\n)+)msgstr ""', pot).group(1)
print('msgid ""\nmsgstr ""\n"Project-Id-Version: station\\n"\n"PO-Revision-Date: 2027-01-03 00:00+0000\\n"\n'
      '"Last-Translator: a designer\\n"\n"Language-Team: German\\n"\n"Language: de\\n"\n"MIME-Version: 1.0\\n"\n'
      '"Content-Type: text/plain; charset=UTF-8\\n"\n"Content-Transfer-Encoding: 8bit\\n"\n')
print(entry + 'msgstr "' + text.replace("\n", "\\n") + '"')
PY
    msgfmt -c -o "$work/station/locale/de/LC_MESSAGES/pelmora-station.mo" "$work/de.po"
}

catalog "Eins zwei drei vier\nfünf sechs sieben\nacht neun zehn elf\nzwölf dreizehn"
out=$(PELMORA_HEADLESS=1 "$bin" --check-rooms "$work/station" 2>&1) && fail "a German text of four lines passed: $out"
grep -q 'room_start.xml: terminal at (3, 11): message (de) runs past the panel: 4 lines, room for 3' <<<"$out" ||
    fail "the long German text is not named: $out"

catalog "Wach auf, Technik.\nDer Ring dreht sich."
PELMORA_HEADLESS=1 "$bin" --check-rooms "$work/station" >"$work/ok.txt" 2>&1 || fail "a fitting text fails: $(cat "$work/ok.txt")"
echo PASS
