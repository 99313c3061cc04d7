#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every shipped catalog is complete and keeps its English's controls in
# brackets, and the checker sees a catalog that drops one or leaves a text
# untranslated.
# Usage: bash translations.sh <pelmora binary> <build dir>
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 tools/check_translations.py po po/rooms || fail "the shipped catalogs have problems (above)"
for po in po/*.po po/rooms/*.po; do
    stats=$(msgfmt -c --statistics -o /dev/null "$po" 2>&1) || fail "msgfmt -c rejects $po: $stats"
    case "$stats" in *untranslated* | *fuzzy*) fail "$po: $stats" ;; esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/xx.po" <<'PO'
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgctxt "room_start terminal 3,11 alt"
msgid "Walk: [walk].\nJump: [jump]."
msgstr "Laufen: [walk].\nSpringen: [jmup]."

msgid "Play"
msgstr ""
PO
out=$(python3 tools/check_translations.py "$work") && fail "a dropped control and an empty text passed"
grep -q "xx.po:4: names the controls \['\[jmup\]', '\[walk\]'\]" <<<"$out" || fail "the dropped control is not said: $out"
grep -q "xx.po:8: untranslated: 'Play'" <<<"$out" || fail "the untranslated text is not said: $out"
echo "PASS"
