#!/usr/bin/env bash
# check-manpages.sh PAGE...: each manual page formats without a single warning.
set -euo pipefail
. "$(dirname "$0")/needs.sh"
needs groff groff-base
failed=0
for page in "$@"; do
  warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "FAIL: $page:"
    echo "$warnings"
    failed=1
  fi
done
exit $failed
