#!/usr/bin/env bash
# Installs what the builds and tests need on a fresh Debian machine (skips what is already there).
# fp-utils brings chmcmd and chmls, which compile and read the help file.
set -euo pipefail
packages=(cmake ninja-build g++ make googletest libgtest-dev libbenchmark-dev
          g++-mingw-w64-x86-64 wine wine64 fonts-wine xvfb xauth xdotool imagemagick x11-utils python3
          clang libclang-rt-dev fp-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The T-SQL parsers the export tests run on the saved scripts (npm packages, pinned by the lock file).
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null
fi
sqlparse_dir="$(cd "$(dirname "$0")/.." && pwd)/tests/export/sqlparse"
if [ ! -d "$sqlparse_dir/node_modules/node-sql-parser" ] || [ ! -d "$sqlparse_dir/node_modules/@guanmingchiu/sqlparser-ts" ]; then
  (cd "$sqlparse_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
