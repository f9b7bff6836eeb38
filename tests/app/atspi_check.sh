#!/usr/bin/env bash
# Starts the program in a sample school on this X server with its accessibility bridge on
# and reads it through AT-SPI (run inside dbus-run-session and xvfb-run). $1: the program,
# $2: the sample-school maker, $3: the probe (atspi_probe.py when left out).
set -u
here=$(cd "$(dirname "$0")" && pwd)
school=$(mktemp -d)
"$2" "$school" >/dev/null || exit 1
cd "$school/colegio/tablas" || exit 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$1" &
program=$!
/usr/bin/python3 "$here/${3:-atspi_probe.py}"
rc=$?
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
rm -rf "$school"
exit $rc
