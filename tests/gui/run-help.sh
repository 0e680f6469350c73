#!/usr/bin/env bash
# The Help command on Tovanel.exe under Wine: installs the compiled help file with the install step,
# lets the driver check that the toolbar button and F1 start the viewer on it, then takes the file
# away and checks that Help reports nothing. Puts the prefix's installation back as it found it.
# Usage: run-help.sh TOVANEL_EXE DRIVER_EXE HELP_FILE (WINEPREFIX and DISPLAY from wine-env.sh)
set -uo pipefail
exe=$1 driver=$2 help_file=$3
source "$(dirname "$0")/../../scripts/wine-env.sh"
if [ -z "${DISPLAY:-}" ]; then
  echo "no display: run scripts/test-all.sh, or source scripts/wine-env.sh and call start_display first" >&2
  exit 1
fi
install_win='C:\Program Files\Velrano for Sql Server'
installed="$WINEPREFIX/drive_c/Program Files/Velrano for Sql Server/Velrano for Sql Server.chm"
had_key=0; wine reg query 'HKCR\VLSQL' /v FilePath >/dev/null 2>&1 && had_key=1
had_help=0; [ -f "$installed" ] && had_help=1 && cp "$installed" "$installed.before"

result=0
TOVANEL_HELP_FILE=$help_file bash "$(dirname "$0")/../../scripts/install-wine.sh" || result=1
if ! cmp -s "$help_file" "$installed"; then echo "FAIL the install step put no help file into the installation folder"; result=1; fi

export TOVANEL_TEST_AUTOMATION=1
run_program() {  # run_program SCENARIO [ARG]: one copy of the program for the scenario
  wine "$exe" >/dev/null 2>&1 &
  local program=$!
  wine "$driver" startup-cancel >/dev/null || { echo "FAIL the start-up dialog did not show"; result=1; }
  wine "$driver" "$@" || result=1
  wine "$driver" close >/dev/null || result=1
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program" 2>/dev/null; then kill "$program" 2>/dev/null; echo "FAIL the program was left running"; result=1; fi
  wait "$program" 2>/dev/null
}

run_program help-opens "$install_win\\Velrano for Sql Server.chm"
rm -f "$installed"
run_program help-missing

# The prefix as before: the help file and the registry value only where they were.
if [ "$had_help" = 1 ]; then mv "$installed.before" "$installed"; fi
if [ "$had_key" = 0 ]; then wine reg delete 'HKCR\VLSQL' /f >/dev/null 2>&1; fi
exit $result
