#!/bin/sh
# Builds the benchmarks in an optimised build and prints their figures.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
build-bench/bench/lists_bench build-bench/data /usr/share/hamradio-files/cty.dat
