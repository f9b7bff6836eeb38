#!/usr/bin/env bash
# Installs on Debian 12 the packages that are missing for one kind of set-up:
#
#   install-deps.sh run     what running the program needs (the libraries, the fonts)
#   install-deps.sh build   that, and what building the program, its sample school and its
#                           package needs
#   install-deps.sh all     that, and what the tests, benchmarks, fuzzers and the package
#                           checks need (the default; CI uses it)
#
# The one place for the project's package lists: the README's commands and .ci/run use it.
set -euo pipefail

run_packages=(
  libqt6widgets6 libqt6printsupport6 libqt6gui6 libjpeg62-turbo libuemf0 libheif1 libzint2.11 libharfbuzz-subset0 libdeflate0 qt6-translations-l10n
  fonts-liberation2 fonts-wine
)
build_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-tools-dev qt6-l10n-tools
  libjpeg62-turbo-dev libuemf-dev libcups2-dev libheif-dev libzint-dev libharfbuzz-dev libdeflate-dev
  dpkg-dev file
)
test_packages=(
  qt6-base-private-dev qt6-qpa-plugins pxlib-dev
  libbenchmark-dev clang clang-format
  xvfb xauth xdotool imagemagick poppler-utils x11-utils zbar-tools
  openbox dbus dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  cups-client cups-daemon
  desktop-file-utils appstream lintian
)

kind=${1:-all}
case "$kind" in
run) packages=("${run_packages[@]}") ;;
build) packages=("${run_packages[@]}" "${build_packages[@]}") ;;
all) packages=("${run_packages[@]}" "${build_packages[@]}" "${test_packages[@]}") ;;
*)
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
