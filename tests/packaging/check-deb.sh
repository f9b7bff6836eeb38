#!/usr/bin/env bash
# check-deb.sh OUT_DIR SOURCE_DIR BUILD_DIR: the package made by make-deb.sh holds what a
# desktop needs, nothing of the tests, benchmarks or build, no path of the machine it was
# built on, depends on the libraries and fonts the program uses, and lintian finds no error.
set -euo pipefail
. "$(dirname "$0")/needs.sh"
needs dpkg-deb dpkg
out=$1
source_dir=$2
build_dir=$3
debs=("$out"/tolvex_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package in $out (make-deb.sh runs first)"; exit 1; }
deb=${debs[0]}
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/tolvex ./usr/bin/tolvex-sample-school ./usr/share/applications/tolvex.desktop \
            ./usr/share/icons/hicolor/scalable/apps/tolvex.svg ./usr/share/man/man1/tolvex.1.gz ./usr/share/man/es/man1/tolvex.1.gz \
            ./usr/share/man/man1/tolvex-sample-school.1.gz ./usr/share/doc/tolvex/copyright \
            ./usr/share/doc/tolvex/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
for size in 16 22 24 32 48 64 128 256; do
  grep -qxF "./usr/share/icons/hicolor/${size}x${size}/apps/tolvex.png" <<<"$contents" ||
    fail "the package lacks the ${size}x${size} icon"
done
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' <<<"$contents" || fail "the package lacks its metainfo"
unwanted=$(grep -E '(^|/)(tests?|bench|fuzz|build[^/]*|CMakeFiles)(/|$)|/(tst|bench|fuzz)_[^/]*$' <<<"$contents" || true)
[ -z "$unwanted" ] || fail "the package holds test, benchmark or build files:"$'\n'"$unwanted"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for dir in "$source_dir" "$build_dir"; do
  leaked=$(grep -rlF -- "$dir" "$unpacked" || true)
  [ -z "$leaked" ] || fail "files name the folder $dir:"$'\n'"$leaked"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in fonts-liberation2 fonts-wine libc6 libqt6core6 libqt6gui6 libqt6widgets6 \
               libqt6printsupport6 libjpeg62-turbo libuemf0 libheif1 libcups2 libzint2.11 libharfbuzz-subset0 libdeflate0; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done
# libheif and libcups are loaded when first needed, not at every start.
needed=$(readelf -d "$unpacked/usr/bin/tolvex" | grep NEEDED || true)
for library in libheif libcups; do
  ! grep -q "\[$library\." <<<"$needed" || fail "the program loads $library at start-up"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
grep -qE "(^|, )qt6-translations-l10n( |,|$)" <<<"$recommends" || fail "Recommends lacks qt6-translations-l10n"
echo "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB, package $(stat -c %s "$deb") bytes"

if command -v lintian >/dev/null; then
  report=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
  echo "lintian:"
  echo "${report:-(nothing)}"
  ! grep -q '^E:' <<<"$report" || fail "lintian reports errors"
else
  echo "SKIP: lintian is not installed (Debian package lintian); its check did not run"
  [ $failed -eq 0 ] && exit 77
fi
exit $failed
