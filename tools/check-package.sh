#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The release checks: the licence of every file (reuse lint), the metainfo
# (appstreamcli), the menu entry (desktop-file-validate) and the manual page
# (mandoc), then the Debian package built from a copy of the tree and checked
# by lintian, which must find no error and no warning.
#
#   bash tools/check-package.sh        the checks and the package
#   PELMORA_PACKAGE_INSTALL=1          also install it, run it and remove it
#                                      (as root; CI does, on its own machine)
#
# The package is built without its tests (the test run has them) and with
# at most as many jobs as the machine has cores.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${PELMORA_PACKAGE_JOBS:-$(nproc)}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

reuse lint >/dev/null || { reuse lint; fail "reuse lint"; }
desktop-file-validate assets/org.pelmora.Pelmora.desktop || fail "desktop-file-validate"
mandoc -T lint -W warning docs/pelmora.6 || fail "mandoc -T lint docs/pelmora.6"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# PELMORA_PACKAGE_OUT=DIR keeps a copy of the built package there.

# The metainfo as installed: its releases written from NEWS.md.
cmake -S . -B "$work/configure" -DPELMORA_BUILD_TESTS=OFF -DPELMORA_BUILD_BENCH=OFF >/dev/null
appstreamcli validate --no-net "$work/configure/org.pelmora.Pelmora.metainfo.xml" || fail "appstreamcli validate"

# A copy of what git knows (tracked files and new ones not ignored), so no
# build folder of the working tree goes into the package's source.
src="$work/pelmora"
mkdir "$src"
git ls-files -z --cached --others --exclude-standard |
    (cd "$root" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' _) |
    tar -C "$root" --null -T - -cf - | tar -C "$src" -xf -
(cd "$src" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -b -uc -us >"$work/build.log" 2>&1) ||
    { tail -40 "$work/build.log"; fail "dpkg-buildpackage"; }
deb=$(ls "$work"/pelmora_*.deb)
echo "built $(basename "$deb")"
[ -z "${PELMORA_PACKAGE_OUT:-}" ] || cp "$deb" "$PELMORA_PACKAGE_OUT/"

# Where things go: the Debian games layout, the menu and icons where desktops look.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/games/pelmora ./usr/share/games/pelmora/assets/textures.txt ./usr/share/games/pelmora/rooms/room_start.xml \
    ./usr/share/applications/org.pelmora.Pelmora.desktop ./usr/share/metainfo/org.pelmora.Pelmora.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/pelmora.png ./usr/share/icons/hicolor/scalable/apps/pelmora.svg \
    ./usr/share/man/man6/pelmora.6.gz; do
    grep -qx -- "$path" <<<"$contents" || fail "the package has no $path"
done
# Libraries opened at run time (dlopen) are missed by the automatic
# dependencies: the package that holds each must be named in debian/control.
depends=$(dpkg-deb -f "$deb" Depends)
for soname in $(grep -rhoE 'constexpr const char\* [a-z_]*soname = "[^"]+"' engine | sed -E 's/.*"(.+)"/\1/'); do
    owner=$(dpkg -S "*/$soname" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || fail "no installed package holds $soname, which the game opens"
    grep -qE "(^|[ ,])$owner([ ,(]|\$)" <<<"$depends" || fail "the package does not depend on $owner ($soname)"
done

lintian --fail-on error,warning --info "$work"/*.changes ||
    fail "lintian found errors or warnings"

if [ "${PELMORA_PACKAGE_INSTALL:-0}" = 1 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq "$deb" >/dev/null
    /usr/games/pelmora --version
    # Reads every asset of the installed data, sounds through the mixer the
    # package depends on; no display needed.
    (cd / && SDL_AUDIODRIVER=dummy /usr/games/pelmora --check-assets) || fail "the installed game's assets"
    apt-get remove -y -qq pelmora >/dev/null
    [ ! -e /usr/games/pelmora ] || fail "removing the package left /usr/games/pelmora"
fi
echo "PASS: reuse, appstream, desktop entry, manual page, package and lintian"
