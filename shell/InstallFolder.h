// The installation folder (value "FilePath" under HKEY_CLASSES_ROOT\VLSQL), read at start-up; the
// splash picture "Flash.bmp" and the help file live there.
#pragma once

#include <windows.h>

#include "framework/String.h"

// Empty until start-up has read it, and when the registry holds no such value.
extern CString g_InstallFolder;

// Reads value valueName under HKEY_CLASSES_ROOT\subKey into out, a caller's buffer of 260 characters:
// at most 259 characters and the terminator, whatever the value's registry type; out is empty on any
// failure. Returns the system's error code of opening the key, else the result of closing it.
LONG ReadRegistryString(wchar_t* out, const wchar_t* valueName, const wchar_t* subKey);
