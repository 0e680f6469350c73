#!/usr/bin/env bash
# Runs one group of the shell's command scenarios on Tovanel.exe under Wine: starts the program, lets
# the driver act and check, and closes every copy again (no process is left running).
# Usage: run-shell-scenarios.sh TOVANEL_EXE DRIVER_EXE GROUP FIXTURE_DIR (WINEPREFIX, DISPLAY: wine-env.sh)
set -uo pipefail
exe=$1 driver=$2 group=$3 fixtures=$4
source "$(dirname "$0")/../../scripts/wine-env.sh"
if [ -z "${DISPLAY:-}" ]; then
  echo "no display: run scripts/test-all.sh, or source scripts/wine-env.sh and call start_display first" >&2
  exit 1
fi
work=$(mktemp -d /tmp/tovanel-shell-XXXXXX)
# Copies with mixed-case names: the tree's root shows the path upper-cased.
cp "$fixtures/v655-nerddinner.mdf" "$work/NerdDinner.mdf"
cp "$fixtures/v661-bookshop.mdf" "$work/Bookshop.mdf"
chmod u+w "$work"/*.mdf
accepted=$(winepath -w "$work/NerdDinner.mdf" 2>/dev/null)
refused=$(winepath -w "$work/Bookshop.mdf" 2>/dev/null)
# A record load that lasts: Northwind with its Order Details grown to 100 k rows (the grid fills thousands
# of rows a second).
python3 "$(dirname "$0")/../bench/make_large_mdf.py" "$work/Large.mdf" --rows 100000 \
  --source "$fixtures/v655-northwind.mdf" >/dev/null
long_table=$(winepath -w "$work/Large.mdf" 2>/dev/null)

export TOVANEL_TEST_AUTOMATION=1
pids=()
start_copy() { wine "$exe" >/dev/null 2>&1 & pids+=($!); }
result=0
step() { wine "$driver" "$@" || result=1; }
# Pictures of the screen for the report (build/artifacts): each must be of the screen's size and show
# more than a few colours.
artifacts=$(cd "$(dirname "$0")/../.." && pwd)/build/artifacts
shot() {
  mkdir -p "$artifacts"
  if ! command -v import >/dev/null; then echo "FAIL no import to take $1"; result=1; return; fi
  import -window root "$artifacts/$1"
  read -r w h colours < <(identify -format '%w %h %k' "$artifacts/$1" 2>/dev/null)
  if [ "${w:-0}" -ge 1024 ] && [ "${h:-0}" -ge 768 ] && [ "${colours:-0}" -gt 16 ]; then
    echo "ok   picture $artifacts/$1 (${w}x${h}, $colours colours)"
  else echo "FAIL picture $1 is ${w:-?}x${h:-?} with ${colours:-?} colours"; result=1; fi
}

# Waits up to $2 seconds for pid $1 to end; its exit code in $ended_code, 124 when it did not end.
wait_end() {
  ended_code=124
  for _ in $(seq $(( $2 * 10 ))); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  if ! kill -0 "$1" 2>/dev/null; then wait "$1"; ended_code=$?; fi
}

start_copy
case $group in
  startup_and_exit)
    step startup-cancel
    step about-centred
    step exit-no ;;
  startup_open)
    step startup-open "$accepted" ;;
  quick_checks)
    step startup-open "$accepted"
    step quick-checks ;;
  open_and_analyse)
    step startup-cancel
    step analyse "$accepted"
    step stop-no "$accepted"
    step failed-open "$accepted" "$refused" ;;
  stop_yes_and_exit_abort)
    step startup-cancel
    step stop-yes "$accepted"
    step exit-abort "$accepted" ;;
  record_stop)  # leaves a record load running: the closing Exit below ends it
    step record-stop "$long_table" ;;
  end_pauses)
    step startup-cancel
    step stop-at-end "$accepted"
    step exit-at-end "$accepted" ;;
  docking)
    step startup-cancel
    step dock left
    shot toolbar-docked-left.png
    step dock bottom
    step dock right
    step dock top ;;
  prompts)
    step startup-cancel
    step prompt-toolbar
    shot status-prompt.png
    step prompt-leave ;;
  refused_file)
    step startup-cancel
    step refused "$refused" ;;
  single_instance)
    step startup-cancel
    start_copy; second=${pids[-1]}
    step notice
    start_copy; third=${pids[-1]}
    wait_end "$third" 15
    if [ "$ended_code" = 0 ]; then echo "ok   a third copy ends with code 0 while the notice is open"
    else echo "FAIL a third copy did not end with code 0 ($ended_code)"; result=1; fi
    step count-notices 1
    step press-notice
    wait_end "$second" 10
    if [ "$ended_code" = 0 ]; then echo "ok   the second copy ends with code 0 after its notice"
    else echo "FAIL the second copy did not end with code 0 ($ended_code)"; result=1; fi ;;
  *) echo "unknown group $group" >&2; result=1 ;;
esac

wine "$driver" close || result=1
# Every copy ends; one that does not within 10 s is ended and fails the test.
for pid in "${pids[@]}"; do
  wait_end "$pid" 10
  if [ "$ended_code" = 124 ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; result=1; echo "FAIL a copy was left running"; fi
done
rm -rf "$work"
exit $result
