#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the translation template of a station's room texts.

Every terminal's and character's "message" and "alt", and every room's
"title", with the room and entity as the context the game looks them up by
("room_01 terminal 12,7 message", "room_01 title"), so the same English in
two places can be translated twice.

    tools/extract_room_texts.py [ROOMS_DIR] [OUTPUT.pot]

defaults: rooms/ and po/rooms/pelmora-rooms.pot. A station of one's own
gives its folder and writes DIR/locale/pelmora-station.pot.
"""
import os
import sys
import xml.etree.ElementTree as ET

TEXT_KEYS = ("message", "alt")
SKIPPED = ("pack.xml", "template.xml")


def coordinate(text):
    """A position as the game writes it: whole numbers without a point."""
    v = float(text)
    return str(int(v)) if v == int(v) and abs(v) < 1e9 else "%g" % v


def po_string(text):
    """A PO string, broken after each newline as gettext's tools do."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    parts = escaped.split("\n")
    if len(parts) == 1:
        return '"%s"' % escaped
    pieces = [p + "\\n" for p in parts[:-1]] + ([parts[-1]] if parts[-1] else [])
    return '""\n' + "\n".join('"%s"' % p for p in pieces)


def entries_of(path):
    room = os.path.basename(path)[:-4]
    root = ET.parse(path).getroot()
    found = []
    for prop in root.iterfind("properties/property"):
        if (prop.findtext("key") or "") == "title" and (prop.findtext("value") or ""):
            found.append((room + " title", prop.findtext("value"), "the room's name on its card"))
    for entity in root.iterfind(".//entity"):
        kind = (entity.findtext("name") or "").strip()
        try:
            at = coordinate(entity.findtext("x") or "0") + "," + coordinate(entity.findtext("y") or "0")
        except ValueError:
            continue
        flags = {}
        for flag in entity.iterfind("flags/flag"):
            flags[flag.findtext("key") or ""] = flag.findtext("value") or ""
        for key in TEXT_KEYS:
            if flags.get(key):
                found.append(("%s %s %s %s" % (room, kind, at, key), flags[key],
                              "a %s's %s: at most three lines of twenty characters" % (kind, key)))
    return found


def main():
    rooms = sys.argv[1] if len(sys.argv) > 1 else "rooms"
    output = sys.argv[2] if len(sys.argv) > 2 else "po/rooms/pelmora-rooms.pot"
    out = ['# Room texts of the station, for translation.',
           # Split so that licence tools do not take these lines for this file's own.
           '# SPDX' '-FileCopyrightText: 2027 The Pelmora developers',
           '# SPDX' '-License-Identifier: CC-BY-SA-4.0',
           '#, fuzzy',
           'msgid ""',
           'msgstr ""',
           '"Project-Id-Version: pelmora-rooms\\n"',
           '"Content-Type: text/plain; charset=UTF-8\\n"',
           '"Content-Transfer-Encoding: 8bit\\n"',
           '']
    for name in sorted(os.listdir(rooms)):
        if not name.endswith(".xml") or name in SKIPPED:
            continue
        path = os.path.join(rooms, name)
        for context, text, note in entries_of(path):
            out += ["#. " + note, "#: " + os.path.join(os.path.basename(os.path.normpath(rooms)), name),
                    "msgctxt " + po_string(context), "msgid " + po_string(text), 'msgstr ""', ""]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
