#!/usr/bin/env bash
# Every texture, font, colour and sound the game uses resolves to a file of
# its kind.
# Usage: bash check_assets.sh <pelmora binary> <build dir>
set -euo pipefail
PELMORA_HEADLESS=1 "$1" --check-assets
