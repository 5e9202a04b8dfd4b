#!/bin/sh
# Builds the benchmark programs with optimisation and runs each one; every
# program prints its figures and the targets they are held against.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
build-bench/bench/lists_bench build-bench/shipped/ /usr/share/hamradio-files/cty.dat
build-bench/bench/logbook_open_bench
build-bench/bench/summary_rebuild_bench
build-bench/bench/browse_bench
build-bench/bench/entry_dialog_bench
build-bench/bench/screen_bench
build-bench/bench/print_bench
build-bench/bench/terminal_bench
build-bench/bench/adif_bench
build-bench/bench/rig_entry_bench
build-bench/bench/spots_bench
# The crash test at every file step of each operation (the test run takes 25).
KELVO_CRASH_KILLS=all build-bench/tests/pack_merge/crash_injection_tests --gtest_brief=1
