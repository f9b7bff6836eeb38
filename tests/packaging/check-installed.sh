#!/usr/bin/env bash
# check-installed.sh OUT_DIR: installs the package made by make-deb.sh on this machine with
# apt-get, runs the installed program as a user would (the version, a PDF of the sample
# school, a start from the menu entry under Xvfb, with a remembered folder and without),
# and removes the package again, whatever happened. Skipped when not run as root, and
# when a tolvex package is installed already (this check leaves that one alone).
set -euo pipefail
. "$(dirname "$0")/needs.sh"
needs apt-get apt
needs xvfb-run xvfb
needs xdotool xdotool
out=$1
debs=("$out"/tolvex_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package in $out (make-deb.sh runs first)"; exit 1; }
deb=$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' tolvex 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: a tolvex package is installed on this machine already; it is left as it is"
  exit 77
fi

work=$(mktemp -d)
installed=0
program=""
cleanup() {
  if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
  fi
  if [ $installed -eq 1 ]; then
    apt-get remove --purge -y -qq -o DPkg::Lock::Timeout=300 tolvex >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

apt=(apt-get -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends)
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; echo "FAIL: apt-get install $deb"; exit 1; }
installed=1

version=$(dpkg-deb -f "$deb" Version)
[ "$(/usr/bin/tolvex --version)" = "tolvex $version" ] ||
  { echo "FAIL: /usr/bin/tolvex --version says '$(/usr/bin/tolvex --version)'"; exit 1; }
echo "installed: $(/usr/bin/tolvex --version)"

# The Spanish manual page, as "man -L es tolvex" shows it.
if command -v man >/dev/null; then
  spanish=$(MANPAGER=cat man -L es -P cat tolvex 2>&1 | col -b 2>/dev/null || true)
  grep -q "^NOMBRE" <<<"$spanish" && grep -q "carnet.json" <<<"$spanish" ||
    { echo "$spanish" | head -20; echo "FAIL: man -L es tolvex shows no Spanish manual page"; exit 1; }
fi

/usr/bin/tolvex-sample-school "$work/school" >/dev/null
tables="$work/school/colegio/tablas"
(cd "$tables" && env -u DISPLAY -u QT_QPA_PLATFORM /usr/bin/tolvex --export-pdf "$work/cards.pdf" \
  --campus Principal)
[ "$(head -c 5 "$work/cards.pdf")" = "%PDF-" ] || { echo "FAIL: the export wrote no PDF"; exit 1; }
if command -v pdftotext >/dev/null; then
  pdftotext "$work/cards.pdf" "$work/cards.txt"
  grep -q 'Sede: Principal' "$work/cards.txt" || { echo "FAIL: the PDF lacks the campus"; exit 1; }
fi
echo "exported: $(stat -c %s "$work/cards.pdf") bytes of cards"

# The menu entry's command, run as the menu runs it: from the home folder, with the folder
# of the last start remembered in the user's settings.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/tolvex.desktop)
home="$work/home"
mkdir -p "$home/.config/tolvex"
printf '[General]\ntablesFolder=%s\n' "$tables" >"$home/.config/tolvex/tolvex.conf"
cat >"$work/start-from-menu.sh" <<'SCRIPT'
#!/usr/bin/env bash
# Inside the X server: start the entry's command, wait for the window named $1, and
# answer it with the key $2 (or close the program when $2 is "close").
set -euo pipefail
title=$1 answer=$2
shift 2
"$@" &
program=$!
window=""
deadline=$((SECONDS + 60))
until window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) && [ -n "$window" ]; do
  kill -0 $program 2>/dev/null || { echo "FAIL: the program ended before its window '$title' showed"; exit 1; }
  [ $SECONDS -lt $deadline ] || { echo "FAIL: no window '$title' within 60 s"; kill $program; exit 1; }
  sleep 0.2
done
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window '$title': ${WIDTH}x${HEIGHT}"
echo "$WIDTH" >"$HOME/width"
if [ "$answer" = close ]; then
  kill $program
  wait $program || true
  exit 0
fi
xdotool key --window "$window" "$answer"
deadline=$((SECONDS + 30))
while kill -0 $program 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || { echo "FAIL: the program did not end after $answer"; kill $program; exit 1; }
  sleep 0.2
done
wait $program
SCRIPT
run_from_menu() {  # run_from_menu TITLE ANSWER
  (cd "$home" && env -u XDG_CONFIG_HOME -u QT_QPA_PLATFORM HOME="$home" \
    xvfb-run -a -s '-screen 0 1280x1024x24' bash "$work/start-from-menu.sh" "$1" "$2" $exec_line)
}
run_from_menu Tolvex close
# The main window, not the start-up failure's box, which has the same title.
[ "$(cat "$home/width")" -ge 600 ] || { echo "FAIL: the window shown is not the main window"; exit 1; }

# Nothing remembered: the folder chooser asks, and Escape ends the program with 0.
rm -f "$home/.config/tolvex/tolvex.conf"
run_from_menu 'Elija la carpeta de las tablas del colegio' Escape
echo "the folder chooser's Cancel ended the program with 0"

apt-get remove --purge -y -qq -o DPkg::Lock::Timeout=300 tolvex >/dev/null
installed=0
! dpkg-query -W -f='${Status}' tolvex 2>/dev/null | grep -q 'install ok installed' ||
  { echo "FAIL: tolvex is still installed"; exit 1; }
for file in /usr/bin/tolvex /usr/bin/tolvex-sample-school /usr/share/applications/tolvex.desktop; do
  [ ! -e "$file" ] || { echo "FAIL: $file is left after the removal"; exit 1; }
done
echo "removed again"
