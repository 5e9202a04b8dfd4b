#!/bin/sh
# Installs the Debian packages that building, running and testing Kelvo need,
# when they are missing. Uses sudo when not run as root.
set -e
PACKAGES="cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev googletest tmux hamradio-files
  libcairo2-dev fontconfig fonts-dejavu-core fonts-freefont-ttf poppler-utils socat libhamlib-dev
  libhamlib-utils python3"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$missing"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
