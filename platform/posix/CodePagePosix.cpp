/*
 * Converts text between UTF-16 and the bytes of one process-wide code page, which is 1252 until
 * SetAnsiCodePage accepts another. Both directions read that setting at the time of the call, so
 * bytes must be decoded under the code page they were encoded with. 65001 goes through the UTF-8
 * conversions of CString; the other two map one byte to one UTF-16 unit.
 */
#include "platform/CodePage.h"
#include "platform/CodePage1252.h"

static unsigned s_codePage = 1252;

bool SetAnsiCodePage(unsigned codePage) {
  if (codePage != 1252 && codePage != 28591 && codePage != 65001) return false;
  s_codePage = codePage;
  return true;
}

unsigned GetAnsiCodePage() { return s_codePage; }

CString AnsiToUnicode(const char* bytes, size_t count) {
  size_t n = 0;
  while (n < count && bytes[n] != 0) ++n;
  if (s_codePage == 65001) return CString::FromUtf8(std::string(bytes, n));
  std::u16string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    char16_t c = b;
    // Unused 1252 bytes map to the C1 control of the same value, as Windows does.
    if (s_codePage == 1252 && b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) c = kCp1252High[b - 0x80];
    out += c;
  }
  return CString(std::move(out));
}

namespace {
// The byte of one character in code page 1252 or 28591; '?' when the code page lacks it.
char AnsiByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<char>(c);
  if (c >= 0x80 && c < 0xA0 && s_codePage == 28591) return static_cast<char>(c);
  char b = '?';
  for (int k = 0; k < 32; ++k)
    if (s_codePage == 1252 && kCp1252High[k] == c) { b = static_cast<char>(0x80 + k); break; }
  // Mirrors the fallback in AnsiToUnicode so that unused bytes survive a round trip: 0x81 decodes
  // to U+0081 and comes back here as 0x81, not '?'.
  if (s_codePage == 1252 && c >= 0x80 && c < 0xA0) {
    int k = c - 0x80;
    if (kCp1252High[k] == 0) b = static_cast<char>(c);
  }
  return b;
}
}  // namespace

void AppendAnsi(std::string& out, const CString& text) {
  if (s_codePage == 65001) {
    out += text.ToUtf8();
    return;
  }
  const size_t at = out.size();
  // One byte per UTF-16 unit, so the final size is known beforehand; a surrogate pair becomes two
  // '?'.
  out.resize(at + text.GetLength());
  char* bytes = &out[at];
  for (char16_t c : text.str()) *bytes++ = c < 0x80 ? static_cast<char>(c) : AnsiByte(c);
}

std::string UnicodeToAnsi(const CString& text) {
  std::string out;
  AppendAnsi(out, text);
  return out;
}
