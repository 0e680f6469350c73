#!/usr/bin/env bash
# Builds and runs every test: the native build, the sanitizer build (ASan+UBSan), and the Windows build
# whose tests run under Wine in Xvfb. Ends with one line: "RESULT: N passed, M failed".
set -uo pipefail
REPO_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$REPO_ROOT"
bash scripts/install-deps.sh || { echo "RESULT: 0 passed, 1 failed"; exit 1; }
JOBS=$(nproc)
passed=0; failed=0
log_dir=build/logs; mkdir -p "$log_dir"

count() {  # count LOGFILE: adds ctest's totals to the sums
  local line total fails
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  fails=$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  passed=$((passed + total - fails)); failed=$((failed + fails))
}

run_suite() {  # run_suite NAME BUILD_DIR CMAKE_ARGS... (SUITE_TARGET, SUITE_TESTS: one target, a ctest -R)
  local name=$1 dir=$2; shift 2
  local target=() tests=()
  [ -n "${SUITE_TARGET:-}" ] && target=(--target "$SUITE_TARGET")
  [ -n "${SUITE_TESTS:-}" ] && tests=(-R "$SUITE_TESTS")
  echo "== $name"
  if ! cmake -S . -B "$dir" -G Ninja "$@" >"$log_dir/$name-configure.log" 2>&1; then
    tail -30 "$log_dir/$name-configure.log"; failed=$((failed + 1)); return
  fi
  if ! cmake --build "$dir" -j "$JOBS" "${target[@]}" >"$log_dir/$name-build.log" 2>&1; then
    grep -E 'error|Error' "$log_dir/$name-build.log" | head -30; failed=$((failed + 1)); return
  fi
  (cd "$dir" && ctest --output-on-failure --timeout 900 -j 4 "${tests[@]}") 2>&1 | tee "$log_dir/$name-test.log" | tail -25
  count "$log_dir/$name-test.log"
}

run_suite native build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTOVANEL_SANITIZE=ON
# The tests that run workers, under ThreadSanitizer: only their binary is built.
SUITE_TARGET=tovanel_tests SUITE_TESTS='^threaded_tests$' \
  run_suite threads build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVANEL_TSAN=ON

# The fuzz harnesses (clang, libFuzzer, ASan+UBSan): a short run of each; a finding fails its test.
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite fuzz build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DTOVANEL_FUZZ=ON

source scripts/wine-env.sh
start_display
prepare_prefix
run_suite windows build/mingw -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
stop_wine

echo "RESULT: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
