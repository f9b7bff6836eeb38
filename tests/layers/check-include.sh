#!/usr/bin/env bash
# check-include.sh COMPILER FLAGS_FILE HEADER allowed|refused
# Compiles a file that holds nothing but #include "HEADER" with the include roots that a
# library's own files have (FLAGS_FILE, which CMake writes), and checks that it compiles
# where the layers allow the include and fails for want of the header where they do not.
set -u
compiler=$1 flags=$2 header=$3 expected=$4
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include "%s"\n' "$header" >"$probe/probe.cpp"
"$compiler" -std=c++20 -fPIC -fsyntax-only "@$flags" "$probe/probe.cpp" 2>"$probe/errors"
compiled=$?
case "$expected" in
allowed)
  if [ $compiled -ne 0 ]; then
    cat "$probe/errors" >&2
    echo "FAIL: \"$header\" does not compile where the layers allow it" >&2
    exit 1
  fi
  echo "\"$header\" compiles, as the layers allow"
  ;;
refused)
  if [ $compiled -eq 0 ]; then
    echo "FAIL: \"$header\" compiles where the layers forbid it" >&2
    exit 1
  fi
  if ! grep -qF "$header: No such file or directory" "$probe/errors"; then
    cat "$probe/errors" >&2
    echo "FAIL: the build failed, but not for want of \"$header\"" >&2
    exit 1
  fi
  grep -F "$header" "$probe/errors" | head -1
  echo "refused, as the layers have it"
  ;;
*)
  echo "check-include.sh: expected 'allowed' or 'refused', not '$expected'" >&2
  exit 2
  ;;
esac
