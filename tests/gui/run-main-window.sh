#!/usr/bin/env bash
# Starts Tovanel.exe under Wine, lets the driver check its main window, saves a screenshot of the
# screen as build/artifacts/main-window.png and closes the program again.
# Usage: run-main-window.sh TOVANEL_EXE DRIVER_EXE ARTIFACT_DIR (WINEPREFIX and DISPLAY from wine-env.sh)
set -uo pipefail
exe=$1 driver=$2 artifacts=$3
# The project's prefix unless one is set; the display must exist already (test-all.sh starts it).
source "$(dirname "$0")/../../scripts/wine-env.sh"
if [ -z "${DISPLAY:-}" ]; then
  echo "no display: run scripts/test-all.sh, or source scripts/wine-env.sh and call start_display first" >&2
  exit 1
fi
mkdir -p "$artifacts"
wine "$exe" >/dev/null 2>&1 &
program=$!
wine "$driver" check
result=$?
# The picture itself must be of the screen and not of one colour (the driver compared its pixels).
if command -v import >/dev/null; then
  import -window root "$artifacts/main-window.png"
  read -r w h colours < <(identify -format '%w %h %k' "$artifacts/main-window.png" 2>/dev/null)
  if [ "${w:-0}" -ge 1024 ] && [ "${h:-0}" -ge 768 ] && [ "${colours:-0}" -gt 16 ]; then
    echo "screenshot: $artifacts/main-window.png (${w}x${h}, $colours colours)"
  else echo "FAIL screenshot is ${w:-?}x${h:-?} with ${colours:-?} colours"; result=1; fi
fi
wine "$driver" close || result=1
# Wine's loader of the program ends shortly after the program; end it if it has not after 10 s.
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then kill "$program" 2>/dev/null; result=1; fi
wait "$program" 2>/dev/null
exit $result
