#include <windows.h>

#include <vector>

#include "platform/CodePage.h"

bool SetAnsiCodePage(unsigned) { return false; }
unsigned GetAnsiCodePage() { return ::GetACP(); }

CString AnsiToUnicode(const char* bytes, size_t count) {
  size_t n = 0;
  while (n < count && bytes[n] != 0) ++n;
  if (n == 0) return CString();
  int units = ::MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(n), nullptr, 0);
  if (units <= 0) return CString();
  std::vector<wchar_t> out(static_cast<size_t>(units));
  ::MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(n), out.data(), units);
  return CString(reinterpret_cast<const char16_t*>(out.data()), out.size());
}

void AppendAnsi(std::string& out, const CString& text) { out += UnicodeToAnsi(text); }

std::string UnicodeToAnsi(const CString& text) {
  if (text.IsEmpty()) return std::string();
  const wchar_t* w = reinterpret_cast<const wchar_t*>(text.c_str());
  int len = static_cast<int>(text.GetLength());
  // Without best fit, a character the code page lacks becomes '?' rather than a look-alike (Ω as O),
  // which in a name would silently name another object. Code pages that refuse the flag (UTF-8 and a
  // few others) have no such characters or no best fit; they are converted without it.
  DWORD flags = WC_NO_BEST_FIT_CHARS;
  int bytes = ::WideCharToMultiByte(CP_ACP, flags, w, len, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0 && ::GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    bytes = ::WideCharToMultiByte(CP_ACP, flags, w, len, nullptr, 0, nullptr, nullptr);
  }
  if (bytes <= 0) return std::string();
  std::string out(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_ACP, flags, w, len, &out[0], bytes, nullptr, nullptr);
  return out;
}
