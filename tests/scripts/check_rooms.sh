#!/usr/bin/env bash
# Every shipped room parses, its grid matches its size, and its doors pair up.
set -euo pipefail
exec python3 tools/check_rooms.py
