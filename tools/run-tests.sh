#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

# ctest starts a process per test, which hides a test that leaves engine
# state behind for the next. Each test program also runs whole, in one
# process, three times in shuffled orders. The seed is fixed so a failing
# order can be replayed; the program increments it on each repeat.
seed=${PELMORA_SHUFFLE_SEED:-1}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PELMORA_HEADLESS=1
for program in build/tests/test_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    echo "== $program in one process, shuffled with seeds $seed to $((seed + 2))"
    "$program" --gtest_shuffle --gtest_repeat=3 --gtest_random_seed="$seed" --gtest_brief=1
done
