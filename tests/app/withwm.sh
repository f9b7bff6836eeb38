#!/usr/bin/env bash
# Runs a test program on the current X server (xvfb-run) under a window manager, as an
# operator's desktop has one: openbox is started, waited for, and stopped afterwards.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
