#!/usr/bin/env bash
# Installs what is missing and builds into ./build:
#
#   build.sh program   the program and the sample-school generator only (tests and
#                      benchmarks off), with what building needs
#   build.sh all       everything, tests and benchmarks too (the default)
#
# Each kind sets the build options it needs, so switching between them in the one build
# folder reconfigures it and builds only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-all}
case "$kind" in
program)
  bash tools/install-deps.sh build
  options=(-DTOLVEX_BUILD_TESTS=OFF -DTOLVEX_BUILD_BENCH=OFF)
  ;;
all)
  bash tools/install-deps.sh all
  options=(-DTOLVEX_BUILD_TESTS=ON -DTOLVEX_BUILD_BENCH=ON)
  ;;
*)
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
  ;;
esac
# A compiler cache, when one is installed, makes rebuilds after a switch of branch short.
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Development builds hold every warning for an error; the package build (package.sh) does not.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEX_WERROR=ON "${options[@]}" >/dev/null
cmake --build build -j"$(nproc)"
