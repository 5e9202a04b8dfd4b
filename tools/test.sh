#!/bin/sh
# Builds Kelvo and runs every test: a normal build (build/), a build under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), both with
# gcc and warnings as errors; then the fuzz targets built with clang
# (build-fuzz/), each run briefly over its committed corpus.
#   KELVO_JOBS           parallel jobs (default: every processor)
#   KELVO_FUZZ_SECONDS   time of each fuzz target (default 10)
#   KELVO_CHECK_FORMAT   0: skip the first check, that the C++ files are formatted
set -e
cd "$(dirname "$0")/.."
sh tools/install-deps.sh
jobs=${KELVO_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The package test builds the program again with as many jobs.
export KELVO_JOBS="$jobs"
if [ "${KELVO_CHECK_FORMAT:-1}" = 1 ]; then
  sh tools/check-format.sh
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVO_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest --output-on-failure -j "$jobs")
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target kelvo_fuzzers
sh tests/fuzz/run.sh build-fuzz
