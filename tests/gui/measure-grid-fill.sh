#!/usr/bin/env bash
# Measures how fast the record grid fills under Wine: starts Tovanel.exe, analyses MDF at start-up,
# clicks the table whose caption begins with TABLE and prints the driver's "grid fill:" line. A
# measurement by hand, not a test. A large file:
#   python3 tests/bench/make_large_mdf.py /tmp/Large.mdf --rows 20000
# Usage: measure-grid-fill.sh TOVANEL_EXE DRIVER_EXE MDF [TABLE]   (display: as for the GUI tests)
set -uo pipefail
exe=$1 driver=$2 mdf=$3 table=${4:-Order Details(}
source "$(dirname "$0")/../../scripts/wine-env.sh"
start_display
prepare_prefix
work=$(mktemp -d /tmp/tovanel-grid-XXXXXX)
cp "$mdf" "$work/Large.mdf" && chmod u+w "$work/Large.mdf"
export TOVANEL_TEST_AUTOMATION=1
wine "$exe" >/dev/null 2>&1 & pid=$!
wine "$driver" grid-fill "$(winepath -w "$work/Large.mdf" 2>/dev/null)" "$table"; result=$?
wine "$driver" close >/dev/null || result=1
wait "$pid" 2>/dev/null
rm -rf "$work"
exit $result
