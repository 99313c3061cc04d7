#!/usr/bin/env bash
# Every shipped room passes the game's own room checker.
# Usage: bash check_rooms.sh <pelmora binary> <build dir>
set -euo pipefail
PELMORA_HEADLESS=1 "$1" --check-rooms rooms
