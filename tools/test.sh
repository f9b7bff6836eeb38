#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test (benchmarks run once,
# briefly).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh all
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
