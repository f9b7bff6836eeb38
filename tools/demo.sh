#!/usr/bin/env bash
# Installs what building needs, builds the program and the sample-school generator (no
# tests, no benchmarks), writes the sample school (unless it is there) and starts the
# program in its tables' folder, as an office would start it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh program
if [ ! -f sample-school/colegio/tablas/Estudiantes.DB ]; then
  build/tools/make-sample-school sample-school
fi
cd sample-school/colegio/tablas
exec ../../../build/app/tolvex
