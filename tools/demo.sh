#!/usr/bin/env bash
# Installs what is missing, builds, writes the sample school (unless it is there) and
# starts the program in its tables' folder, as an office would start it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
if [ ! -f sample-school/colegio/tablas/Estudiantes.DB ]; then
  build/tools/make-sample-school sample-school
fi
cd sample-school/colegio/tablas
exec ../../../build/app/tolvex
