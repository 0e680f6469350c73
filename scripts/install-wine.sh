#!/usr/bin/env bash
# Installs the program's own files into the Wine prefix, as the Windows installer would: the splash
# picture and the help file go into the installation folder, and the folder's path into the registry
# value "FilePath" under HKEY_CLASSES_ROOT\VLSQL, where the program looks for it at start-up.
# The help file is the one the Windows build compiled, or TOVANEL_HELP_FILE when set.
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
HELP_FILE=${TOVANEL_HELP_FILE:-$REPO_ROOT/build/mingw/res/help/Velrano for Sql Server.chm}
if [ -f "$HELP_FILE" ]; then
  cp "$HELP_FILE" "$INSTALL_DIR_UNIX/Velrano for Sql Server.chm"
else
  echo "no help file at $HELP_FILE (build the program first): Help will show nothing" >&2
fi
wine reg add 'HKCR\VLSQL' /v FilePath /t REG_SZ /d "$INSTALL_DIR_WIN" /f >/dev/null 2>&1
echo "installed into $INSTALL_DIR_WIN"
