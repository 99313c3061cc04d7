#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the same benchmarks of two builds in turn, a few rounds, and prints
# each benchmark's median time (and its counters) for both, so that a change
# is measured beside the build before it under the same load.
#
#   bash bench/side_by_side.sh OLD_BENCH NEW_BENCH [FILTER] [ROUNDS]
#
# OLD_BENCH and NEW_BENCH are pelmora_bench programs (build the old one from
# a checkout of the old commit in a folder of its own, with this bench/
# folder copied in when the benchmarks are newer than it). ROUNDS defaults
# to 3; pin with taskset in front of the script to hold both to the same cores.
set -euo pipefail
old=$(realpath "$1") new=$(realpath "$2") filter=${3:-.} rounds=${4:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for r in $(seq "$rounds"); do
    for side in old new; do
        bin=$old
        [ "$side" = new ] && bin=$new
        "$bin" --benchmark_filter="$filter" --benchmark_format=json >"$work/$side.$r.json" 2>/dev/null
    done
done
python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
rows = {}
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "label",
        "aggregate_name", "aggregate_unit"}
for side in ("old", "new"):
    for r in range(1, rounds + 1):
        for b in json.load(open(f"{work}/{side}.{r}.json"))["benchmarks"]:
            row = rows.setdefault(b["name"], {"unit": b["time_unit"]})
            row.setdefault(side, []).append(b["cpu_time"])
            for k, v in b.items():
                if k not in skip and isinstance(v, (int, float)):
                    row.setdefault(side + "_" + k, []).append(v)
print(f"{'benchmark':60} {'old':>14} {'new':>14} {'new/old':>8}")
for name, row in rows.items():
    o = statistics.median(row["old"]) if "old" in row else None
    n = statistics.median(row["new"]) if "new" in row else None
    ratio = f"{n / o:8.3f}" if o and n else ""
    fmt = lambda v: f"{v:11.1f} {row['unit']}" if v is not None else " " * 14
    print(f"{name:60} {fmt(o)} {fmt(n)} {ratio}")
    for k in sorted(k for k in row if k.startswith("new_")):
        key = k[4:]
        ov = row.get("old_" + key)
        print(f"    {key:56} {statistics.median(ov) if ov else '':>14} {statistics.median(row[k]):>14}")
PY
