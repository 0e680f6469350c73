#!/usr/bin/env bash
# Builds the Windows program and starts it under Wine (on the desktop's display if there is one,
# otherwise on a virtual one).
set -euo pipefail
REPO_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$REPO_ROOT"
bash scripts/install-deps.sh
cmake -S . -B build/mingw -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/mingw -j "$(nproc)"
[ -n "${DISPLAY:-}" ] && export TOVANEL_USE_DISPLAY=1
source scripts/wine-env.sh
start_display
prepare_prefix
if [ -f build/mingw/shell/Tovanel.exe ]; then
  bash scripts/install-wine.sh
  exec wine build/mingw/shell/Tovanel.exe
else
  exec wine build/mingw/tools/tovanel-probe.exe page "Z:$(cd .. && pwd)/shared/fixtures/mdf/v655-northwind.mdf" 9
fi
