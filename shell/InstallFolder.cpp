#include "shell/InstallFolder.h"

CString g_InstallFolder;

LONG ReadRegistryString(wchar_t* out, const wchar_t* valueName, const wchar_t* subKey) {
  constexpr DWORD kChars = 260;
  out[0] = L'\0';
  HKEY key = nullptr;
  LONG opened = ::RegOpenKeyExW(HKEY_CLASSES_ROOT, subKey, 0, KEY_READ, &key);
  if (opened != ERROR_SUCCESS) return opened;
  // The value may be longer than the buffer or lack its terminator; a buffer one unit larger than
  // what is copied keeps the copy bounded either way.
  wchar_t value[kChars + 1] = {};
  DWORD bytes = kChars * sizeof(wchar_t);
  if (::RegQueryValueExW(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes) ==
      ERROR_SUCCESS) {
    DWORD i = 0;
    for (; i < kChars - 1 && value[i] != L'\0'; ++i) out[i] = value[i];
    out[i] = L'\0';
  }
  return ::RegCloseKey(key);
}
