#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every shipped room passes the game's own room checker.
# Usage: bash check_rooms.sh <pelmora binary> <build dir>
set -euo pipefail
PELMORA_HEADLESS=1 "$1" --check-rooms rooms
