#!/usr/bin/env bash
# Runs a test program on the current X server (xvfb-run) under a window manager, as an
# operator's desktop has one: openbox is started, waited for as long as it runs (a loaded
# machine only makes it slower; CTest's timeout bounds the whole run), and stopped
# afterwards. TOLVEX_XFT_DPI, when set, is the desktop's font resolution (Xft.dpi), which
# Qt takes for the scale of the screen.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if ! kill -0 "$wm" 2>/dev/null; then
    echo "withwm.sh: openbox ended before it managed the screen" >&2
    exit 1
  fi
  sleep 0.05
done
# Set once the window manager holds the server: a server whose last client leaves resets.
if [ -n "${TOLVEX_XFT_DPI:-}" ]; then
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:"$'\t'"$TOLVEX_XFT_DPI"$'\n'
fi
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
