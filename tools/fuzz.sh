#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while from a seed corpus:
# the table reader from the real tables in tests/data/paradox and the journal's reader
# (a table, its index and a journal) from interrupted changes for FUZZ_TABLE_SECONDS
# (default 60) each, the picture decoders and the report-file reader for
# FUZZ_PICTURE_SECONDS (20) each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh all
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTOLVEX_BUILD_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

fuzz() {  # fuzz TARGET SECONDS [SEED-FOLDER]
  local target=$1 seconds=$2 seeds=${3:-}
  local binary
  binary=$(find build-fuzz/fuzz -type f -name "$target" -perm -u+x | head -n 1)
  mkdir -p "$work/$target"
  echo "== $target for ${seconds} s"
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$work/$target" $seeds
}

mkdir -p "$work/seeds/jpeg"
convert -size 16x12 gradient:red-blue "$work/seeds/jpeg/gradient.jpg"
convert -size 8x8 -interlace JPEG xc:green "$work/seeds/jpeg/progressive.jpg"
# A camera's Exif segment (orientation and time of taking) in front of the gradient.
printf '\xff\xd8\xff\xe1\x00\x54''Exif\000\000''II*\000\x08\000\000\000''\x02\000''\x12\x01\x03\000\x01\000\000\000\x06\000\000\000''\x69\x87\x04\000\x01\000\000\000\x26\000\000\000''\000\000\000\000''\x01\000''\x03\x90\x02\000\x14\000\000\000\x38\000\000\000''\000\000\000\000''2026:05:04 09:10:00\000' \
  >"$work/seeds/jpeg/exif.jpg"
tail -c +3 "$work/seeds/jpeg/gradient.jpg" >>"$work/seeds/jpeg/exif.jpg"

mkdir -p "$work/seeds/report"
build-fuzz/fuzz/report/make_seed "$work/seeds/report/card.qrp"

mkdir -p "$work/seeds/journal"
build-fuzz/fuzz/db/make_journal_seeds "$work/seeds/journal"

fuzz fuzz_paradox_table "${FUZZ_TABLE_SECONDS:-60}" tests/data/paradox
fuzz fuzz_paradox_journal "${FUZZ_TABLE_SECONDS:-60}" "$work/seeds/journal"
LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp \
  fuzz fuzz_jpeg "${FUZZ_PICTURE_SECONDS:-20}" "$work/seeds/jpeg"
LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp \
  fuzz fuzz_metafile "${FUZZ_PICTURE_SECONDS:-20}"
LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp \
  fuzz fuzz_exif "${FUZZ_PICTURE_SECONDS:-20}" "$work/seeds/jpeg"
LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp \
  fuzz fuzz_reportfile "${FUZZ_PICTURE_SECONDS:-20}" "$work/seeds/report"
