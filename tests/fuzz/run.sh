#!/bin/sh
# Runs every libFuzzer target of a KELVO_FUZZ build briefly over its
# committed corpus (tests/fuzz/corpus/<name>/) and fails when one finds a
# crash, a hang or a broken check. New inputs the fuzzer finds go to a
# scratch directory, so the corpus in the repository stays as committed;
# what made a target fail is kept in <build>/fuzz-artifacts/.
#   sh tests/fuzz/run.sh [build directory, default build-fuzz]
# KELVO_FUZZ_SECONDS sets the time of each target (default 10).
set -e
cd "$(dirname "$0")/../.."
build=${1:-build-fuzz}
seconds=${KELVO_FUZZ_SECONDS:-10}
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
failed=""
for source in tests/fuzz/*_fuzzer.cpp; do
  name=$(basename "$source" _fuzzer.cpp)
  scratch=$(mktemp -d)
  log="$artifacts/$name.log"
  if "$build/tests/fuzz/${name}_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$artifacts/$name-" "$scratch" "tests/fuzz/corpus/$name" \
      >"$log" 2>&1; then
    echo "fuzz $name: $(grep -ao 'Done [0-9]* runs in [0-9]* second(s)' "$log" || echo done)"
  else
    echo "fuzz $name: FAILED (the input is in $artifacts/, the output in $log)"
    tail -n 30 "$log"
    failed="$failed $name"
  fi
  rm -rf "$scratch"
done
if [ -n "$failed" ]; then
  echo "tests/fuzz/run.sh: targets that failed:$failed"
  exit 1
fi
