#!/usr/bin/env bash
# Builds the Debian package: the program, its sample-school generator and what a desktop
# installs beside them, built with tests and benchmarks off in ./build-package, packed by
# CPack into ./tolvex_<version>_<arch>.deb. Its Depends come from the shared libraries the
# binaries link (dpkg-shlibdeps) and the fonts the program registers at start.
#
#   sudo apt-get install ./tolvex_*.deb      installs it
#   sudo apt-get remove tolvex               removes it
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh build
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEX_WERROR=OFF \
  -DTOLVEX_BUILD_TESTS=OFF -DTOLVEX_BUILD_BENCH=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f tolvex_*.deb
(cd build-package && cpack -G DEB -B "$PWD/cpack" >/dev/null)
mv build-package/cpack/tolvex_*.deb .
ls -l tolvex_*.deb
