#!/usr/bin/env bash
# run-fuzzer.sh HARNESS BUILD_DIR SECONDS [LIBFUZZER_OPTION ...]
# Writes the harness's seeds from the real fixtures, then fuzzes for SECONDS. New inputs go into a
# corpus folder of this run (TOVANEL_FUZZ_CORPUS names one to keep between runs); a finding is written
# to BUILD_DIR/findings-HARNESS/ and fails the run.
set -uo pipefail
harness=$1 dir=$2 seconds=$3; shift 3
seeds="$dir/seeds-$harness"
findings="$dir/findings-$harness"
rm -rf "$seeds"; mkdir -p "$findings"
"$dir/tovanel-fuzz-seeds" "$harness" "$seeds" || exit 1
if [ -n "${TOVANEL_FUZZ_CORPUS:-}" ]; then
  corpus=$TOVANEL_FUZZ_CORPUS; mkdir -p "$corpus"; keep=1
else
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/tovanel-fuzz-$harness-XXXXXX"); keep=0
fi
case $harness in
  page) max_len=8448 ;;     # the page, the table byte and up to 63 column edits
  file) max_len=4194304 ;;  # larger than every seed, so none is cut short
esac
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$dir/tovanel-fuzz-$harness" "$corpus" "$seeds" -max_total_time="$seconds" -max_len=$max_len -timeout=30 \
  -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/" "$@"
status=$?
[ $keep -eq 1 ] || rm -rf "$corpus"
# The file harness's work folders of processes that ended without their exit handlers (a crash, a
# timeout, a fork child stopped at the end) go too.
for work in /dev/shm/tovanel-fuzz-file-* "${TMPDIR:-/tmp}"/tovanel-fuzz-file-*; do
  [ -d "$work" ] || continue
  pid=${work##*-}
  case $pid in ''|*[!0-9]*) continue ;; esac
  kill -0 "$pid" 2>/dev/null && continue                          # still running
  kill -0 "$pid" 2>&1 | grep -q 'not permitted' && continue       # another user's running process
  rm -rf "$work"
done
rm -rf "$seeds"
if [ $status -ne 0 ]; then echo "fuzz $harness: finding (exit $status), see $findings"; exit 1; fi
echo "fuzz $harness: no finding"
