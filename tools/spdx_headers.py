#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the copyright and licence lines at the top of every tracked source
file that has none, in that file's comment syntax.

    python3 tools/spdx_headers.py          add what is missing
    python3 tools/spdx_headers.py --check  list what is missing, exit 1 if any

Code is GPL-3.0-or-later; the texts (README, docs, the manual page) are
CC-BY-SA-4.0 like the game's pictures and sounds. Files that cannot carry a
comment, or are generated and must stay byte for byte as their generator
writes them (pictures, sounds, rooms, routes, fixtures), are covered by
.reuse/dep5 instead and left alone here.
"""
import os
import re
import subprocess
import sys

# Split so that licence scanners do not take these lines for this file's own.
COPYRIGHT = "SPDX-" "FileCopyrightText: 2027 The Pelmora developers"
IDENTIFIER = "SPDX-" "License-Identifier"
CODE = "GPL-3.0-or-later"
TEXT = "CC-BY-SA-4.0"
METADATA = "CC0-1.0"


def style_of(path):
    """(comment opener, closer, licence) for a path, or None to leave it."""
    name = os.path.basename(path)
    ext = os.path.splitext(name)[1]
    if ext in (".cpp", ".h", ".c", ".hpp"):
        return ("// ", "", CODE)
    if path.startswith("debian/"):
        return None  # the packaging's own copyright file covers it
    if ext in (".py", ".sh", ".bash", ".supp", ".dict", ".cmake", ".desktop") or name in (
            "CMakeLists.txt", ".gitignore", ".clang-format") or path == ".ci/run":
        return ("# ", "", CODE)
    if ext == ".md":
        return ("<!-- ", " -->", TEXT)
    if re.fullmatch(r"\.[1-9]", ext):
        return ('.\\" ', "", TEXT)
    if name.endswith(".metainfo.xml"):
        return ("<!-- ", " -->", METADATA)
    if ext == ".svg" and not path.startswith("assets/"):
        return ("<!-- ", " -->", TEXT)
    return None


def header_lines(style):
    opener, closer, licence = style
    return [f"{opener}{COPYRIGHT}{closer}\n",
            f"{opener}{IDENTIFIER}: {licence}{closer}\n"]


def has_header(lines):
    return any(IDENTIFIER in line for line in lines[:12])


def insert_at(lines):
    """Where the header goes: after a #! line or an XML declaration, which
    must stay first."""
    if lines and (lines[0].startswith("#!") or lines[0].startswith("<?xml")):
        return 1
    return 0


def main():
    check = "--check" in sys.argv[1:]
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True,
                          text=True, check=True).stdout.strip()
    os.chdir(root)
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], capture_output=True,
                           text=True, check=True).stdout.split("\n")
    missing = []
    for path in filter(None, files):
        style = style_of(path)
        if style is None or not os.path.isfile(path) or os.path.islink(path):
            continue
        with open(path, encoding="utf-8") as f:
            lines = f.readlines()
        if has_header(lines):
            continue
        missing.append(path)
        if check:
            continue
        at = insert_at(lines)
        new = lines[:at] + header_lines(style) + lines[at:]
        mode = os.stat(path).st_mode
        with open(path, "w", encoding="utf-8") as f:
            f.writelines(new)
        os.chmod(path, mode)
    for path in missing:
        print(("missing: " if check else "added: ") + path)
    return 1 if check and missing else 0


if __name__ == "__main__":
    sys.exit(main())
