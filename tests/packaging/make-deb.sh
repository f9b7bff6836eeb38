#!/usr/bin/env bash
# make-deb.sh BUILD_DIR OUT_DIR: packs the built tree into OUT_DIR/tolvex_*.deb with CPack,
# for the checks that look at the package and install it.
set -euo pipefail
. "$(dirname "$0")/needs.sh"
needs dpkg-shlibdeps dpkg-dev
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out/cpack" >"$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
mv "$out"/cpack/tolvex_*.deb "$out/"
ls -l "$out"/tolvex_*.deb
