#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every shipped room lets the player reach its doors, disk and laserdisks from
# every door into it, on the game's own physics, and the way round the station
# takes every disk to the drift out.
# Usage: bash reach.sh <pelmora binary> <build dir>
set -euo pipefail
PELMORA_HEADLESS=1 "$1" --check-rooms rooms --reach
