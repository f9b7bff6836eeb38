#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each from its seed corpus:
# the table reader for FUZZ_TABLE_SECONDS (60), the picture decoders for
# FUZZ_PICTURE_SECONDS (20) each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTOLVEX_BUILD_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2
table_seconds=${FUZZ_TABLE_SECONDS:-60}
picture_seconds=${FUZZ_PICTURE_SECONDS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # run NAME SECONDS SEED-FILES...
  local name=$1 seconds=$2; shift 2
  mkdir -p "$work/$name"
  [ $# -gt 0 ] && cp "$@" "$work/$name/" 2>/dev/null || true
  echo "== $name for ${seconds}s"
  "build-fuzz/fuzz/$(ls build-fuzz/fuzz | grep -x "$name" >/dev/null && echo "$name" || find build-fuzz/fuzz -name "$name" -type f -printf '%P\n' | head -n1)" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$work/$name"
}
