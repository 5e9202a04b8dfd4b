#!/bin/sh
# Kelvo's ADIF reading and writing beside other programs' on the same file
# (bench/real_log.h's log shaped like a real one): kelvo-log import and
# export, adif-parser-ts (npm) parse and write, PyQSO's ADIF module (Debian's
# pyqso) read, TQSL's ADIF reader (libtqsllib of Debian's trustedqsl) read.
# Each is timed as a whole process with its peak memory, and the tag pass
# of real_log_bench is the floor they all share. What each does and does
# not do is in bench/README.md. Needs bench/run.sh's build; installs
# adif-parser-ts into build-bench/peers and, as root or with sudo, Debian's
# pyqso and trustedqsl.
#   sh bench/peers.sh [records]
set -e
cd "$(dirname "$0")/.."
records=${1:-1000000}
bin=build-bench
[ -x "$bin/bench/real_log_bench" ] || { echo "bench/peers.sh: run sh bench/run.sh first" >&2; exit 2; }
dir=$(mktemp -d "${KELVO_BENCH_DIR:-/var/tmp}/kelvo-peers-XXXXXX")
trap 'rm -rf "$dir"' EXIT
if [ ! -d "$bin/peers/node_modules/adif-parser-ts" ]; then
  mkdir -p "$bin/peers"
  (cd "$bin/peers" && npm install --silent --no-audit --no-fund adif-parser-ts >/dev/null)
fi
install_package() { # package: installed as root or with sudo, else left out
  if [ "$(id -u)" = 0 ]; then DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$1" >/dev/null
  elif command -v sudo >/dev/null; then sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$1" >/dev/null
  fi || true
}
[ -f /usr/lib/python3/dist-packages/pyqso/adif.py ] || install_package pyqso
tqsllib=/usr/lib/trustedqsl/libtqsllib.so
[ -f "$tqsllib" ] || install_package trustedqsl
if [ -f "$tqsllib" ]; then
  mkdir -p "$bin/peers"
  c++ -std=c++20 -O2 bench/peers/tqsl_read.cpp -o "$bin/peers/tqsl_read" "$tqsllib" \
    -Wl,-rpath,"$(dirname "$tqsllib")" || rm -f "$bin/peers/tqsl_read"
fi
"$bin/bench/real_log_bench" --write "$dir/REAL.ADI" "$records"
export KELVO_HOME="$dir/home" KELVO_DATA_DIR="$bin/shipped"
run() { # label, command...: wall seconds and peak resident MB
  label=$1
  shift
  /usr/bin/time -f "  $label: %e s wall, peak RSS %M KB" "$@" >"$dir/out.txt" 2>"$dir/err.txt" || true
  grep -v 'REAL.ADI:[0-9]*: ' "$dir/err.txt" | grep -v '^Command exited' | tail -n 2
  cat "$dir/out.txt"
}
echo "bench/peers.sh: $records records, $(du -m "$dir/REAL.ADI" | cut -f1) MB"
run "kelvo-log import" "$bin/tools/kelvo-log" import "$dir/LOG.KLV" "$dir/REAL.ADI"
run "kelvo-log export" "$bin/tools/kelvo-log" export "$dir/LOG.KLV" "$dir/OUT.ADI"
cp bench/peers/adif_parser_ts.mjs "$bin/peers/"
run "adif-parser-ts" node "$bin/peers/adif_parser_ts.mjs" "$dir/REAL.ADI" "$dir/TS.ADI"
if [ -f /usr/lib/python3/dist-packages/pyqso/adif.py ]; then
  run "pyqso" /usr/bin/python3 bench/peers/pyqso_read.py "$dir/REAL.ADI"
else
  echo "  pyqso: not installed (apt-get install pyqso)"
fi
if [ -x "$bin/peers/tqsl_read" ]; then
  run "tqsl" "$bin/peers/tqsl_read" "$dir/REAL.ADI"
else
  echo "  tqsl: not installed (apt-get install trustedqsl)"
fi
