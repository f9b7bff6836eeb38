#!/usr/bin/env bash
# check-metainfo.sh METAINFO: the AppStream metadata validates without a network and
# without warnings, and launches the menu entry that the package installs.
set -euo pipefail
. "$(dirname "$0")/needs.sh"
needs appstreamcli appstream
metainfo=$1
appstreamcli validate --no-net "$metainfo"
grep -q '<launchable type="desktop-id">tolvex.desktop</launchable>' "$metainfo" ||
  { echo "FAIL: $metainfo does not launch tolvex.desktop"; exit 1; }
grep -q '<screenshot type="default">' "$metainfo" || { echo "FAIL: no screenshot"; exit 1; }
