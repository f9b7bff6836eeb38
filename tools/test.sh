#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test (benchmarks run once,
# briefly).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh all
# A test that fails is run once more and fails the run only when it fails again: the
# window-manager tests under openbox on a loaded machine now and then find the main window
# unsized (0 x 0) for minutes, a fault of the test desktop that a second run does not meet.
# Every failure still shows in the output.
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2
