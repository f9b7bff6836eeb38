#!/usr/bin/env bash
# check-desktop-entry.sh ENTRY: the menu entry is valid and starts the program as the menu
# must: asking for the tables' folder, in the Office menu, named in Spanish and English.
set -euo pipefail
. "$(dirname "$0")/needs.sh"
needs desktop-file-validate desktop-file-utils
entry=$1
desktop-file-validate "$entry"
failed=0
for line in 'Type=Application' 'Exec=tolvex --choose-folder' 'Icon=tolvex' 'Terminal=false' \
            'Categories=Office;'; do
  grep -qxF -- "$line" "$entry" || { echo "FAIL: $entry has no line '$line'"; failed=1; }
done
for key in 'Name' 'Name\[es\]' 'Comment' 'Comment\[es\]'; do
  grep -q "^$key=." "$entry" || { echo "FAIL: $entry has no value for ${key//\\/}"; failed=1; }
done
exit $failed
