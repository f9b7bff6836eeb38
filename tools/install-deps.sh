#!/usr/bin/env bash
# Installs every package the program, its tests, benchmarks and fuzzers need on Debian 12.
# Used by the README commands and by .ci/run, so there is one list only.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins libqt6printsupport6 libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  pxlib-dev libjpeg62-turbo-dev libuemf-dev
  fonts-liberation2 fonts-wine
  libbenchmark-dev clang
  xvfb xauth xdotool imagemagick poppler-utils
  cups-client cups-daemon
)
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
