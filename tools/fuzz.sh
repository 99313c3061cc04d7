#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers included) into build-fuzz/ and runs them, as many at once as
# there are cores, for SECONDS of fuzzing in all (default 240) shared evenly
# among the targets (at least 5 s each): a new target takes its time from
# the others, so the run stays as long. A finding stops with exit 1: the
# input is kept as build-fuzz/<target>-crash-* (put it into
# tests/fuzz/corpus/<name>/ with the fix, and the test run replays it).
#
#   bash tools/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
total="${1:-240}"
out="$root/build-fuzz"
targets=(room_reader input_script settings resource_lists progress command_lines replay_steps ogg_header wav_header
    pack_file station_preview)
seconds=$((total / ${#targets[@]}))
[ "$seconds" -ge 5 ] || seconds=5

cmake -S . -B "$out" -DPELMORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DPELMORA_BUILD_TESTS=OFF -DPELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
run_one() { # name
    local name="$1" extra=()
    mkdir -p "$out/corpus/$name"
    [ -f "$root/tests/fuzz/$name.dict" ] && extra+=(-dict="$root/tests/fuzz/$name.dict")
    [ "$name" = room_reader ] && extra+=(-max_len=65536) || extra+=(-max_len=8192)
    # Paths are absolute: the room reader target works in a scratch folder.
    if "$out/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$out/fuzz_$name-" "${extra[@]}" \
        "$out/corpus/$name" "$root/tests/fuzz/corpus/$name" >"$out/fuzz_$name.log" 2>&1; then
        echo "fuzz_$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/fuzz_$name.log" |
            grep -o '[0-9]*$') inputs in ${seconds} s, nothing found"
    else
        echo "fuzz_$name: FINDING (log $out/fuzz_$name.log)"
        grep -E 'ERROR|runtime error|SUMMARY|round trip|settings:|resource lists:|progress:|command lines:|replay steps:|Test unit written' \
            "$out/fuzz_$name.log" | head -20
        return 1
    fi
}
export -f run_one
export out root seconds
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {}
