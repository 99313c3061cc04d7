#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, playing and testing need.
# Runs apt-get only for what is missing; without root it prints the line to run.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  # SDL2 for the window, events, pads and clock, SDL_ttf for text. SDL_mixer
  # is opened when sound starts rather than linked: its codecs and sound
  # servers, some seventy libraries, stay out of the launch (the first frame
  # comes that much sooner); its -dev package gives the headers.
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-mixer-2.0-0
  # libarchive reads and writes the zip files stations are shared as.
  libarchive-dev
  # Fonts are found by family name; gettext's tools make and compile the
  # translation catalogs (the lookup is in the C library).
  libfontconfig-dev gettext
  libvorbis-dev libpugixml-dev libgl-dev libopengl-dev libgl1-mesa-dri libpng-dev
  # OpenGL with no window (pelmora --screenshot): EGL on Mesa's surfaceless platform
  libegl-dev libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  # Fuzzing: clang with its libFuzzer and sanitizer runtimes.
  clang libclang-rt-14-dev
  xvfb xauth x11-apps imagemagick xdotool
  # Checks the installed AppStream metainfo.
  appstream
  # The release checks: licences, the menu entry, the manual page, and the
  # Debian package built and checked by lintian.
  reuse desktop-file-utils mandoc lintian debhelper dpkg-dev
  # reuse leaves out what .gitignore names (the build folders) only through git.
  git
  # Only to make the sounds again (tools/make_sounds.py) and measure them:
  # the encoder and decoder, and numpy for the long tracks.
  vorbis-tools python3-numpy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
