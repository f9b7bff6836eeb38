#!/usr/bin/env bash
# The card sheet of a 1,000-student school drawn by tolvex and by the label program
# glabels from the same students, each best of three, with wall time and peak memory.
# Target: tolvex in at most a tenth of the time and a quarter of the memory. A run
# counts only when its PDF holds every page of the sheet (five cards to a page).
#
#   bench/report/compare-glabels.sh [--build DIR] [--students N] [--work DIR]
#
# --build   the build folder with app/tolvex and tools/make-sample-school (default: build)
# --students  students in the school (default: 1000)
# --work    where the school, the CSV, the glabels document and both PDFs are written
#           (default: a new temporary folder, kept so the PDFs can be looked at)
#
# glabels is installed with apt-get when it is missing; it is only the yardstick of this
# measurement, not something the card program needs.
set -euo pipefail

repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="$repo/build"
students=1000
work=""
runs=3

while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(cd "$2" && pwd)"; shift 2 ;;
    --students) students="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "compare-glabels: unknown argument $1" >&2; exit 2 ;;
  esac
done

anchor="$repo/bench/report/card.glabels.in"
tolvex="$build/app/tolvex"
generator="$build/tools/make-sample-school"
for file in "$anchor" "$tolvex" "$generator"; do
  if [ ! -e "$file" ]; then
    echo "compare-glabels: $file is missing (build the targets tolvex and make-sample-school)" >&2
    exit 1
  fi
done

if ! command -v glabels-3-batch > /dev/null; then
  echo "compare-glabels: installing glabels" >&2
  apt-get install -y glabels > /dev/null || { apt-get update > /dev/null && apt-get install -y glabels > /dev/null; }
fi

if [ -z "$work" ]; then
  work="$(mktemp -d /tmp/compare-glabels.XXXXXX)"
fi
mkdir -p "$work"
work="$(cd "$work" && pwd)"

# The school, and the same students as CSV for the label program's merge.
tables="$("$generator" "$work/school" --students "$students" --csv "$work/students.csv")"
cp "$work/school/images/ESCUDONUEVO.jpg" "$work/escudo.jpg"
cp "$tables/firmaRectora.jpg" "$work/firma.jpg"
sed "s|@DIR@|$work|g" "$anchor" > "$work/card.glabels"

command -v pdfinfo > /dev/null || { echo "compare-glabels: pdfinfo (poppler-utils) is missing" >&2; exit 1; }
pages() { pdfinfo "$1" 2> /dev/null | awk '/^Pages:/ { print $2 }'; }
expected_pages=$(( (students + 4) / 5 ))

# best_of NAME FOLDER PDF COMMAND...: runs the command $runs times in FOLDER under
# /usr/bin/time, checks after each run that PDF holds every page, and prints the least
# wall time and the least peak memory as "SECONDS KB".
best_of() {
  local name="$1" folder="$2" pdf="$3"
  shift 3
  local best_s="" best_kb="" s kb
  for ((i = 1; i <= runs; i++)); do
    rm -f "$pdf"
    if ! (cd "$folder" && /usr/bin/time -f "%e s %M KB" -o "$work/$name.time" "$@" \
            > "$work/$name.log" 2>&1); then
      echo "compare-glabels: $name failed; its output:" >&2
      cat "$work/$name.log" >&2
      exit 1
    fi
    local written
    written="$(pages "$pdf")"
    if [ "${written:-0}" != "$expected_pages" ]; then
      echo "compare-glabels: $name run $i wrote ${written:-no} pages of $expected_pages; its output:" >&2
      cat "$work/$name.log" >&2
      exit 1
    fi
    read -r s _ kb _ < <(tail -n 1 "$work/$name.time")
    echo "  $name run $i: $s s $kb KB" >&2
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s="$s"; fi
    if [ -z "$best_kb" ] || [ "$kb" -lt "$best_kb" ]; then best_kb="$kb"; fi
  done
  echo "$best_s $best_kb"
}

echo "school of $students students in $work" >&2
glabels_best="$(best_of glabels "$work" "$work/glabels.pdf" glabels-3-batch -o "$work/glabels.pdf" "$work/card.glabels")"
tolvex_best="$(best_of tolvex "$tables" "$work/tolvex.pdf" "$tolvex" --export-pdf "$work/tolvex.pdf" --campus "Sede Norte")"
read -r glabels_s glabels_kb <<< "$glabels_best"
read -r tolvex_s tolvex_kb <<< "$tolvex_best"

echo "pages: glabels $(pages "$work/glabels.pdf"), tolvex $(pages "$work/tolvex.pdf") (each run checked)"

awk -v gs="$glabels_s" -v gk="$glabels_kb" -v ts="$tolvex_s" -v tk="$tolvex_kb" 'BEGIN {
  time_ratio = gs > 0 ? ts / gs : 0
  memory_ratio = gk > 0 ? tk / gk : 0
  printf "glabels-3-batch: %.2f s %d KB (best of three)\n", gs, gk
  printf "tolvex:          %.2f s %d KB (best of three)\n", ts, tk
  printf "ratio tolvex/glabels: time %.3f (target <= 0.1, %s), memory %.3f (target <= 0.25, %s)\n",
         time_ratio, time_ratio <= 0.1 ? "met" : "missed",
         memory_ratio, memory_ratio <= 0.25 ? "met" : "missed"
}'
