#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Facts a release relies on: the version is written once, in NEWS.md, and
# --version, the metainfo's newest release, the manual page's heading and the
# Debian changelog agree with it; and no source or build folder is compiled
# into the binary, so two builds of one tree in different folders are the
# same file.
# Usage: bash release_facts.sh <pelmora binary> <build dir>
set -euo pipefail

bin=$(realpath "$1")
build=$(realpath "$2")
source=$(realpath .)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

news=$(sed -nE 's/^## ([0-9]+\.[0-9]+\.[0-9]+) \(([0-9-]+)\).*/\1 \2/p' NEWS.md | head -1)
version=${news% *}
date=${news#* }
[ -n "$version" ] || fail "NEWS.md names no release"

[ "$("$bin" --version)" = "pelmora $version" ] || fail "--version says '$("$bin" --version)', NEWS.md $version"
grep -q "<release version=\"$version\" date=\"$date\"" "$build/org.pelmora.Pelmora.metainfo.xml" ||
    fail "the metainfo's releases do not start with $version of $date"
grep -q "^\.TH PELMORA 6 [^ ]* \"Pelmora $version\"" "$build/pelmora.6" || fail "the manual page's heading is not of $version"
head -1 debian/changelog | grep -q "^pelmora ($version-" || fail "debian/changelog does not start with $version"

# Sanitizer builds keep their runtime's own file names; the release build is
# what ships.
if ! grep -q -a -F "__asan_init" "$bin"; then
    for dir in "$source" "$build"; do
        ! grep -q -a -F "$dir" "$bin" || fail "the binary holds the path $dir"
    done
fi
echo "PASS: one version, $version, and no build paths in the binary"
