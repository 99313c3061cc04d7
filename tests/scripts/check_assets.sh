#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every texture, font, colour and sound the game uses resolves to a file of
# its kind.
# Usage: bash check_assets.sh <pelmora binary> <build dir>
set -euo pipefail
PELMORA_HEADLESS=1 "$1" --check-assets
