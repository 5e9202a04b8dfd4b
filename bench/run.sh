#!/bin/sh
# Runs the benchmarks of a build: bench/run.sh [build directory]
B=${1:-build}
"$B/bench/summary_rebuild_bench"
