// Message boxes of the program: the caption is the application's name unless one is given, the owner
// is the active window of this thread (or the main window).
#pragma once

#include <windows.h>

#include "framework/String.h"

int ShowMessageBox(const CString& text, UINT type = MB_OK | MB_ICONINFORMATION);
int ShowMessageBox(const CString& text, const CString& caption, UINT type);
