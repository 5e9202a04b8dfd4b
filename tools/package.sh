#!/bin/sh
# Builds the Debian package kelvo_<version>_<arch>.deb with
# dpkg-buildpackage, on a copy of the tree, and checks it with lintian.
#   KELVO_PACKAGE_DIR   where the copy is built and the package is left
#                       (default build-deb/)
#   KELVO_JOBS          parallel build jobs (default: every processor)
#   KELVO_LINTIAN       0: no lintian check
#   KELVO_PACKAGE_CHECK 1: run the tests inside the package build as well
# A tree with changes that are not committed gives a version that says so
# (3.01+dirty.<UTC time>.g<commit>). The path of the package is the last
# line of the output.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
sh tools/install-deps.sh
out=${KELVO_PACKAGE_DIR:-$root/build-deb}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${KELVO_JOBS:-$(nproc 2>/dev/null || echo 2)}

version=$(sh tools/package-version.sh)
dirty=""
case $version in *+dirty.*) dirty=yes ;; esac
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files() { git ls-files -z --cached --others --exclude-standard; }
else
  files() { find . \( -path './build*' -o -path ./.git \) -prune -o -type f -print0; }
fi

# The copy keeps its name from one build to the next, so that the
# compiler cache finds what it compiled there before.
copy="$out/kelvo"
rm -rf "$copy"
mkdir -p "$copy"
# git lists files deleted but not committed too: only those there are copied.
files | xargs -0 sh -c 'for f; do if [ -e "$f" ] || [ -L "$f" ]; then printf "%s\0" "$f"; fi; done' sh |
  xargs -0 cp --parents -P -t "$copy"
if [ -n "$dirty" ]; then
  maintainer=$(dpkg-parsechangelog -l debian/changelog -S Maintainer)
  {
    printf 'kelvo (%s) UNRELEASED; urgency=medium\n\n' "$version"
    printf '  * Built from a tree with changes not committed, on %s.\n\n' \
      "$(git rev-parse --short HEAD)"
    printf ' -- %s  %s\n\n' "$maintainer" "$(date -R)"
    cat debian/changelog
  } >"$copy/debian/changelog"
fi

if command -v ccache >/dev/null 2>&1; then
  # debhelper gives the build a home of its own: the cache is named.
  CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
  export CCACHE_DIR
fi
options="parallel=$jobs"
profiles=""
if [ "${KELVO_PACKAGE_CHECK:-0}" != 1 ]; then
  options="$options nocheck"
  profiles="-Pnocheck"
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="$out/kelvo_${version}_${arch}.deb"
# What earlier builds left beside the copy (other versions) goes first.
rm -f "$out"/kelvo_*.deb "$out"/kelvo-dbgsym_*.deb "$out"/kelvo_*.changes "$out"/kelvo_*.buildinfo
(cd "$copy" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc -b $profiles)
[ -f "$deb" ] || { echo "package.sh: $deb was not built" >&2; exit 1; }
if [ "${KELVO_LINTIAN:-1}" != 0 ] && command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb"
fi
echo "$deb"
