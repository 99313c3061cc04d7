#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test; then
# fuzzes every reader of outside input for a while and runs the whole test
# suite once more under the address and undefined-behaviour sanitizers.
#
#   bash tools/run-tests.sh                   the whole run (what CI does)
#   PELMORA_FUZZ_SECONDS=N                    seconds of fuzzing shared by the targets (240; 120 on 2 cores)
#   PELMORA_QUICK=1                           the ordinary build and tests only
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
start=$SECONDS
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
echo "tests: $((SECONDS - start)) s"

# ctest starts a process per test, which hides a test that leaves engine
# state behind for the next. Each test program also runs whole, in one
# process, three times in shuffled orders. The seed is fixed so a failing
# order can be replayed; the program increments it on each repeat.
seed=${PELMORA_SHUFFLE_SEED:-1}
for program in build/tests/test_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    echo "== $program in one process, shuffled with seeds $seed to $((seed + 2))"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PELMORA_HEADLESS=1 \
        "$program" --gtest_shuffle --gtest_repeat=3 --gtest_random_seed="$seed" --gtest_brief=1
done
[ "${PELMORA_QUICK:-0}" = 1 ] && exit 0

# The release checks and the Debian package, built without its own test run
# (the suite above is it) and checked by lintian; CI, on a machine of its
# own, also installs it, runs it and removes it.
start=$SECONDS
PELMORA_PACKAGE_INSTALL=$([ "${CI:-}" = true ] && echo 1 || echo 0) bash tools/check-package.sh
echo "package: $((SECONDS - start)) s"

# Four minutes of fuzzing shared by every target, half that on a machine of
# two cores or fewer so that the whole run stays within half an hour there.
fuzz_seconds=240
[ "$jobs" -le 2 ] && fuzz_seconds=120
start=$SECONDS
bash tools/fuzz.sh "${PELMORA_FUZZ_SECONDS:-$fuzz_seconds}"
echo "fuzzing: $((SECONDS - start)) s"

# The sanitizer build leaves out the benchmarks, which it would not run.
start=$SECONDS
cmake -S . -B build-asan -DPELMORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
# The whole-station reach proof would take many times its ordinary minutes;
# it runs in the ordinary pass above, and the reach search's own tests here.
LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" ctest --test-dir build-asan --output-on-failure \
    -j "$jobs" --timeout 900 -E '^script\.reach$'
echo "sanitizer tests: $((SECONDS - start)) s"
