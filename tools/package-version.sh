#!/bin/sh
# Prints the version of a package built from the tree in the current
# directory: the newest entry of debian/changelog, and when the tree is a
# git checkout with changes not committed (untracked files too),
# "+dirty.<UTC time>.g<commit>" after it.
set -e
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
  [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  version="$version+dirty.$(date -u +%Y%m%d.%H%M%S).g$(git rev-parse --short HEAD)"
fi
echo "$version"
