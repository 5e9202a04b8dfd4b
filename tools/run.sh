#!/bin/sh
# Builds Kelvo and starts it in this terminal.
set -e
cd "$(dirname "$0")/.."
sh tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kelvo
exec build/app/kelvo
