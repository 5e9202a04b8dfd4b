#!/bin/sh
# Builds the benchmark programs with optimisation and runs every one of them
# (each bench/*.cpp is one program, run without arguments: its defaults are
# the shipped files of this build). Each prints its figures beside their
# targets; this script fails at the end when any benchmark missed a target
# (exit code 1) or could not run (exit code 2). See bench/README.md.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "${KELVO_JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null
set +e
failed=""
for source in bench/*.cpp; do
  name=$(basename "$source" .cpp)
  "build-bench/bench/$name"
  status=$?
  [ "$status" -eq 0 ] || failed="$failed $name($status)"
  echo
done
# The crash test at every file step of each operation (the test run takes 25).
KELVO_CRASH_KILLS=all build-bench/tests/pack_merge/crash_injection_tests --gtest_brief=1 ||
  failed="$failed crash_injection_tests"
echo
if [ -n "$failed" ]; then
  echo "bench/run.sh: benchmarks that missed a target or could not run:$failed"
  exit 1
fi
echo "bench/run.sh: every benchmark met its targets"
