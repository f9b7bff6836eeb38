#!/usr/bin/env bash
# The card sheet of a 1,000-student school drawn by tolvex and by the label program
# glabels from the same students: five runs of each, interleaved (glabels, tolvex,
# glabels, ...) and pinned to the same cores, with the median wall time, the median peak
# memory and the bytes of the PDF. Targets: tolvex in at most 0.05 of the time, 0.25 of
# the memory and 0.05 of the bytes. A run counts only when its PDF holds every page of
# the sheet (five cards to a page).
#
#   bench/report/compare-glabels.sh [--build DIR] [--students N] [--work DIR] [--cores LIST]
#
# --build   the build folder with app/tolvex and tools/make-sample-school (default: build)
# --students  students in the school (default: 1000)
# --work    where the school, the CSV, the glabels document and both PDFs are written
#           (default: a new temporary folder, kept so the PDFs can be looked at)
# --cores   the CPUs both programs run on, as taskset takes them (default: 2,3)
#
# glabels is installed with apt-get when it is missing; it is only the yardstick of this
# measurement, not something the card program needs.
set -euo pipefail

repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="$repo/build"
students=1000
work=""
runs=5
cores="2,3"

while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(cd "$2" && pwd)"; shift 2 ;;
    --students) students="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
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

# run_once NAME FOLDER PDF COMMAND...: runs the command once in FOLDER on the chosen
# cores under /usr/bin/time, checks that PDF holds every page, and appends
# "SECONDS KB BYTES" to $work/NAME.runs.
run_once() {
  local name="$1" folder="$2" pdf="$3"
  shift 3
  rm -f "$pdf"
  if ! (cd "$folder" && taskset -c "$cores" /usr/bin/time -f "%e s %M KB" -o "$work/$name.time" "$@" \
          > "$work/$name.log" 2>&1); then
    echo "compare-glabels: $name failed; its output:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
  local written s kb
  written="$(pages "$pdf")"
  if [ "${written:-0}" != "$expected_pages" ]; then
    echo "compare-glabels: $name wrote ${written:-no} pages of $expected_pages; its output:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
  read -r s _ kb _ < <(tail -n 1 "$work/$name.time")
  echo "$s $kb $(stat -c %s "$pdf")" >> "$work/$name.runs"
  echo "  $name: $s s $kb KB $(stat -c %s "$pdf") bytes" >&2
}

# median COLUMN FILE: the median of a column of the runs.
median() {
  sort -g -k"$1","$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

echo "school of $students students in $work, on cores $cores" >&2
rm -f "$work/glabels.runs" "$work/tolvex.runs"
for ((i = 1; i <= runs; i++)); do
  run_once glabels "$work" "$work/glabels.pdf" glabels-3-batch -o "$work/glabels.pdf" "$work/card.glabels"
  run_once tolvex "$tables" "$work/tolvex.pdf" "$tolvex" --export-pdf "$work/tolvex.pdf" --campus "Sede Norte"
done

echo "pages: glabels $(pages "$work/glabels.pdf"), tolvex $(pages "$work/tolvex.pdf") (each run checked)"

awk -v gs="$(median 1 "$work/glabels.runs")" -v gk="$(median 2 "$work/glabels.runs")" \
    -v gb="$(median 3 "$work/glabels.runs")" -v ts="$(median 1 "$work/tolvex.runs")" \
    -v tk="$(median 2 "$work/tolvex.runs")" -v tb="$(median 3 "$work/tolvex.runs")" -v runs="$runs" 'BEGIN {
  time_ratio = gs > 0 ? ts / gs : 0
  memory_ratio = gk > 0 ? tk / gk : 0
  bytes_ratio = gb > 0 ? tb / gb : 0
  printf "glabels-3-batch: %.3f s %d KB %d bytes (median of %d)\n", gs, gk, gb, runs
  printf "tolvex:          %.3f s %d KB %d bytes (median of %d)\n", ts, tk, tb, runs
  printf "ratio tolvex/glabels: time %.4f (target <= 0.05, %s), memory %.3f (target <= 0.25, %s), bytes %.4f (target <= 0.05, %s)\n",
         time_ratio, time_ratio <= 0.05 ? "met" : "missed",
         memory_ratio, memory_ratio <= 0.25 ? "met" : "missed",
         bytes_ratio, bytes_ratio <= 0.05 ? "met" : "missed"
}'
