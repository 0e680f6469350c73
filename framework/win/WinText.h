// CString holds UTF-16 as char16_t; the Windows API takes the same units as wchar_t.
#pragma once

#include <windows.h>

#include "framework/String.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

inline const wchar_t* W(const CString& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline CString FromW(const wchar_t* text) {
  return CString(reinterpret_cast<const char16_t*>(text ? text : L""));
}
// A string resource of this module, or empty when there is none.
CString LoadResourceString(UINT id);
