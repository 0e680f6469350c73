#!/usr/bin/env bash
# Installs the program's own files into the Wine prefix, as the Windows installer would: the splash
# picture goes into the installation folder, and the folder's path into the registry value "FilePath"
# under HKEY_CLASSES_ROOT\VLSQL, where the program looks for it at start-up.
# Uses the project's prefix (scripts/wine-env.sh) unless WINEPREFIX is set; safe to run again.
set -euo pipefail
REPO_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$REPO_ROOT/scripts/wine-env.sh"
# A wineserver started without a display would keep later windows from appearing.
[ -n "${DISPLAY:-}" ] || start_display
[ -f "$WINEPREFIX/system.reg" ] || prepare_prefix

INSTALL_DIR_WIN='C:\Program Files\Velrano for Sql Server'
INSTALL_DIR_UNIX="$WINEPREFIX/drive_c/Program Files/Velrano for Sql Server"

mkdir -p "$INSTALL_DIR_UNIX"
cp "$REPO_ROOT/res/art/Flash.bmp" "$INSTALL_DIR_UNIX/Flash.bmp"
wine reg add 'HKCR\VLSQL' /v FilePath /t REG_SZ /d "$INSTALL_DIR_WIN" /f >/dev/null 2>&1
echo "installed into $INSTALL_DIR_WIN"
