#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks every translation catalog under po/ (or the folders given).

Each catalog must be complete (no text left untranslated or marked fuzzy),
and every translation must name the same controls in brackets ("[jump]")
as its English, since the game fills those in with the player's keys and
buttons. msgfmt -c checks the rest (the %s and %d of patterns) at build time.

    tools/check_translations.py [DIR...]     exit 1 on a problem
"""
import glob
import os
import re
import sys

PLACEHOLDER = re.compile(r"\[[a-z_]+\]")


def unquote(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def entries(path):
    """(flags, context, msgid, msgstr, line) of each entry but the header."""
    found, fields, flags, field, start = [], {}, "", None, 0

    def close():
        if "msgid" in fields and fields["msgid"]:
            found.append((flags, fields.get("msgctxt"), fields["msgid"], fields.get("msgstr", ""), start))

    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip():
                close()
                fields, flags, field = {}, "", None
                continue
            if line.startswith("#,"):
                flags += line
            elif line.startswith("#"):
                continue
            else:
                m = re.match(r'(msgctxt|msgid|msgstr)\s+"(.*)"$', line)
                if m:
                    field = m.group(1)
                    fields[field] = unquote(m.group(2))
                    if field == "msgctxt" or (field == "msgid" and "msgctxt" not in fields):
                        start = number
                elif line.startswith('"') and field:
                    fields[field] += unquote(line[1:-1])
    close()
    return found


def main():
    dirs = sys.argv[1:] or ["po", "po/rooms"]
    problems = []
    for d in dirs:
        for path in sorted(glob.glob(os.path.join(d, "*.po"))):
            for flags, context, msgid, msgstr, line in entries(path):
                where = "%s:%d" % (path, line)
                if not msgstr:
                    problems.append("%s: untranslated: %r" % (where, msgid))
                elif "fuzzy" in flags:
                    problems.append("%s: marked fuzzy: %r" % (where, msgid))
                elif sorted(PLACEHOLDER.findall(msgstr)) != sorted(PLACEHOLDER.findall(msgid)):
                    problems.append("%s: names the controls %s where the English names %s" % (
                        where, sorted(PLACEHOLDER.findall(msgstr)), sorted(PLACEHOLDER.findall(msgid))))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
