#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Replays every route of tests/routes/ headless and checks where it went: the
# rooms visited in order, the disks held at the end and how it ended. The
# header comments of a route say what to start with and what to expect
# (tests/routes/README.md), and may name a station of its own to play.
# Usage: bash routes.sh <pelmora binary> [<build dir>] [ROUTE...]
set -euo pipefail

bin=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d "$(realpath "${2:-/tmp}")/routes.XXXXXX")
shift $(($# < 2 ? $# : 2))
routes=("$@")
[ ${#routes[@]} -gt 0 ] || routes=(tests/routes/*.txt)

# The value of "# KEY: value" in the route's opening comment block.
header() {
    awk -v key="$2" '
        !/^[[:space:]]*#/ && NF { exit }
        { line = $0; sub(/^[[:space:]]*#[[:space:]]*/, "", line) }
        index(line, key ":") == 1 { v = substr(line, length(key) + 2); gsub(/^[[:space:]]+|[[:space:]]+$/, "", v); print v; exit }
    ' "$1"
}

failed=0
for route in "${routes[@]}"; do
    name=$(basename "$route" .txt)
    room=$(header "$route" room); door=$(header "$route" door)
    steps=$(header "$route" steps); collected=$(header "$route" collected)
    visits=$(header "$route" visits); disks=$(header "$route" disks); end=$(header "$route" end)
    input=$(header "$route" input)
    pack=$(header "$route" pack)
    problem=""
    # "pack: DIR" plays a station of its own: DIR beside the route file
    # first, else in the source tree.
    pack_dir=""
    if [ -n "$pack" ]; then
        case "$pack" in
        /*) [ ! -d "$pack" ] || pack_dir=$pack ;;
        *) if [ -d "$(dirname "$route")/$pack" ]; then
            pack_dir="$(dirname "$route")/$pack"
        elif [ -d "$source_dir/$pack" ]; then
            pack_dir="$source_dir/$pack"
        fi ;;
        esac
    fi
    # "input: keys" promises a route a keyboard alone can play, "input: pad"
    # one a pad alone can: its buttons and sticks.
    case "$input" in
    keys) allowed='^[0-9]+ key (down|up) ' ;;
    pad) allowed='^[0-9]+ pad (button (down|up) [0-9]+|axis [0-9]+ -?[0-9.]+)$' ;;
    *) allowed='' ;;
    esac
    stranger=""
    [ -z "$allowed" ] || stranger=$(grep -vE '^[[:space:]]*(#|$)' "$route" | grep -vE "$allowed" | head -n 1 || true)
    if [ -n "$pack" ] && [ -z "$pack_dir" ]; then
        problem="the pack \"$pack\" is no folder beside the route or in the source tree"
    elif [ -n "$stranger" ]; then
        problem="a $input-only route with an event of another device: $stranger"
    elif [ -z "$steps" ] || [ -z "$visits" ] || [ -z "$disks" ] || [ -z "$end" ]; then
        problem="the header needs steps, visits, disks and end"
    else
        args=(--simulate --steps "$steps" --input "$route" --trace "$work/$name.jsonl")
        [ -z "$pack_dir" ] || args+=(--pack "$(realpath "$pack_dir")")
        [ -z "$room" ] || args+=(--room "$room")
        [ -z "$door" ] || args+=(--door "$door")
        [ -z "$collected" ] || args+=(--collected "$(echo "$collected" | tr -s ' ' ',')")
        rc=0
        PELMORA_HEADLESS=1 "$bin" "${args[@]}" >"$work/$name.out" 2>"$work/$name.err" || rc=$?
        if [ "$rc" -ne 0 ]; then
            problem="--simulate exited with $rc: $(head -c 300 "$work/$name.err")"
        else
            got_visits=$(sed -n 's/.*"room":"\([^"]*\)".*/\1/p' "$work/$name.jsonl" | uniq | tr '\n' ' ' | sed 's/ $//')
            last=$(tail -n 1 "$work/$name.jsonl")
            got_disks=$(echo "$last" | sed -n 's/.*"collected":\([0-9]*\),.*/\1/p')
            case "$last" in *'"finished":true'*) got_end=finished ;; *) got_end="in $(echo "$got_visits" | awk '{ print $NF }')" ;; esac
            died=$(grep -c '"alive":false' "$work/$name.jsonl" || true)
            [ "$got_visits" = "$visits" ] || problem="visited \"$got_visits\", expected \"$visits\""
            [ -n "$problem" ] || [ "$got_disks" = "$disks" ] || problem="ended with $got_disks disks, expected $disks"
            [ -n "$problem" ] || [ "$got_end" = "$end" ] || problem="ended $got_end, expected $end"
            [ -n "$problem" ] || [ "$died" -eq 0 ] || problem="the player died on the way ($died steps)"
        fi
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $route: $problem" >&2
        failed=1
    else
        echo "ok   $route: $visits, $disks disks, $(wc -l <"$work/$name.jsonl") steps, ended $end"
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "files kept in $work" >&2
    exit 1
fi
rm -rf "$work"
