#!/usr/bin/env bash
# Plants one fault at a time in the places where a fault would hurt most and checks that
# the tests named for it catch it: each row of tools/mutations.tsv (tab-separated) is a
# file, the text to find there (exactly once), what to put in its place, the test program's
# build target and the CTest tests (a regular expression) of which one must fail.
# Every file is put back after its row, whatever happens.
#
#   tools/mutation-run.sh [--build DIR] [ROW...]    rows by number (from 1); default: all
#
# Prints one line per row, "killed", "SURVIVED" or "NOT BUILT", and exits 1 unless every
# planted fault was built and caught.
# Builds only the test's target, so it runs on a tree built with tools/build.sh all.
set -euo pipefail

cd "$(dirname "$0")/.."
build=build
if [ "${1:-}" = "--build" ]; then
    build=$2
    shift 2
fi
table=tools/mutations.tsv
[ -d "$build" ] || { echo "mutation-run: no build folder $build (run tools/build.sh all)" >&2; exit 2; }

mapfile -t rows < <(grep -v '^#' "$table" | grep -v '^[[:space:]]*$')
selected=("$@")
[ ${#selected[@]} -gt 0 ] || selected=($(seq 1 ${#rows[@]}))

survivors=0
for n in "${selected[@]}"; do
    IFS=$'\t' read -r file find replace target test <<<"${rows[$((n - 1))]}"
    if ! ctest --test-dir "$build" -N -R "$test" | grep 'Test *#' >/dev/null; then
        echo "row $n: no test matches $test" >&2
        exit 2
    fi
    backup=$(mktemp)
    cp -p "$file" "$backup"
    restore() { cp -p "$backup" "$file"; touch "$file"; rm -f "$backup"; }
    trap restore EXIT
    if ! python3 - "$file" "$find" "$replace" <<'EOF'
import sys
path, find, replace = sys.argv[1:4]
text = open(path, encoding='utf-8').read()
if text.count(find) != 1:
    sys.exit("the text is found %d times in %s" % (text.count(find), path))
open(path, 'w', encoding='utf-8').write(text.replace(find, replace))
EOF
    then
        restore
        trap - EXIT
        echo "row $n: cannot be planted" >&2
        exit 2
    fi
    verdict=SURVIVED
    if ! cmake --build "$build" --target "$target" >/dev/null 2>&1; then
        verdict="NOT BUILT (the row plants no fault the tests can meet)"
    elif ! ctest --test-dir "$build" -R "$test" --timeout 600 >/dev/null 2>&1; then
        verdict=killed
    fi
    restore
    trap - EXIT
    [ "$verdict" = killed ] || survivors=$((survivors + 1))
    printf '%2d  %-40s %-28s %s\n' "$n" "$file" "$target" "$verdict"
done
cmake --build "$build" >/dev/null 2>&1 || true
[ "$survivors" -eq 0 ]
