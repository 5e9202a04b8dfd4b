#!/bin/sh
# Fails when a tracked C++ file is not formatted as the repository's
# .clang-format says, and names each such file. `clang-format -i FILE`
# formats one.
set -e
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is not installed (sh tools/install-deps.sh)" >&2
  exit 1
fi
unformatted=""
for file in $(git ls-files '*.cpp' '*.h'); do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted="$unformatted $file"
done
if [ -n "$unformatted" ]; then
  echo "check-format: not formatted by .clang-format:" >&2
  for file in $unformatted; do echo "  $file" >&2; done
  exit 1
fi
echo "check-format: every C++ file is formatted"
