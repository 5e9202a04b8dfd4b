#!/bin/sh
# Installs the Debian packages that building, running and testing Kelvo need,
# when they are missing: as root directly, else through sudo. When neither
# is possible it names the missing packages and fails.
set -e
# Build and tests; cairo and fonts for printing to PDF; poppler-utils,
# socat and hamlib's rigctld for the tests of printing, serial lines and
# rigs; python3 for the JSON check of kelvo-log; clang and its runtime for
# the fuzz targets; clang-format for the format check; hamradio-files for
# the country list; debhelper, dpkg-dev, fakeroot and lintian for the
# package, scdoc for the manual pages and bash-completion for the test of
# the completion; libxml2 for ADIF's XML form (ADX); libsqlite3 for the
# kept ADIF fields beside a logbook; libnetcdf-dev and gmt-gshhg-low for
# the award map's coastlines; libcurl for the QSL services, openssl,
# trustedqsl and xvfb for their tests (a certificate made for the test
# server, the real TQSL without a display).
PACKAGES="cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev googletest tmux hamradio-files
  libcairo2-dev fontconfig fonts-dejavu-core fonts-freefont-ttf poppler-utils socat libhamlib-dev
  libhamlib-utils python3 clang libclang-rt-14-dev clang-format libxml2-dev libsqlite3-dev
  debhelper dpkg-dev fakeroot lintian scdoc bash-completion libnetcdf-dev gmt-gshhg-low
  libcurl4-openssl-dev openssl trustedqsl xvfb"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  AS_ROOT="env"
elif command -v sudo >/dev/null 2>&1; then
  # sudo drops the environment: the variable is passed through env.
  AS_ROOT="sudo env"
else
  echo "Kelvo needs these Debian packages, which are not installed:$missing" >&2
  echo "Install them as root (apt-get install$missing) and run this again." >&2
  exit 1
fi
echo "Installing:$missing"
$AS_ROOT DEBIAN_FRONTEND=noninteractive apt-get update -q
$AS_ROOT DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
