#!/usr/bin/env bash
# Builds the program and its tests with the address and undefined-behaviour sanitizers
# into ./build-asan and runs the tests there (benchmarks are left out: they measure a
# normal build). A finding ends the test that made it with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEX_SANITIZE=ON -DTOLVEX_WERROR=ON \
  -DTOLVEX_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=abort_on_error=0:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# As in tools/test.sh, a test that fails is run once more before it fails the run.
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 900 -LE 'bench|packaging' --repeat until-pass:2
