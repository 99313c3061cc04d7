#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, playing and testing need.
# Runs apt-get only for what is missing; without root it prints the line to run.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  # The SDL 1.2 API on top of SDL2. Named first and explicitly: SDL_mixer on
  # its own would pull in the classic SDL 1.2 package, which conflicts.
  libsdl1.2-compat-dev
  libsdl-mixer1.2-dev libsdl-ttf2.0-dev libsdl-image1.2-dev
  libpugixml-dev libgl-dev libgl1-mesa-dri libpng-dev
  # OpenGL with no window (pelmora --screenshot): EGL on Mesa's surfaceless platform
  libegl-dev libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  # Fuzzing: clang with its libFuzzer and sanitizer runtimes.
  clang libclang-rt-14-dev
  xvfb xauth x11-apps imagemagick xdotool
  # Checks the installed AppStream metainfo.
  appstream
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
