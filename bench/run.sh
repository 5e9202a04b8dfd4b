#!/bin/sh
# Runs the benchmarks of a built tree: bench/run.sh [build directory]
set -e
build=${1:-build}
"$build/bench/screen_bench"
