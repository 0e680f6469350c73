/*
 * Converts between UTF-8 and the UTF-16 units the string holds, and formats, searches, replaces
 * and trims on those units. Text from literals beyond ASCII and from Format passes through
 * FromUtf8. Neither conversion reports an error: a lead byte without its continuation bytes, or a
 * lone surrogate on the way out, becomes U+FFFD. Positions and lengths count units, so a character
 * above U+FFFF counts as two.
 */
#include "framework/String.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

CString::CString(const char* utf8) {
  if (!utf8) return;
  // The program's own texts are ASCII: taken over unit by unit without the UTF-8 decoding.
  size_t n = 0;
  while (utf8[n] != 0 && static_cast<unsigned char>(utf8[n]) < 0x80) ++n;
  if (utf8[n] == 0) m_text.assign(utf8, utf8 + n);
  else *this = FromUtf8(utf8);
}

CString CString::FromUtf8(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
    else { ++i; out += u'\uFFFD'; continue; }
    // A sequence cut off by the end of the text gives one U+FFFD for all its remaining bytes and
    // ends the decoding.
    if (i + len > utf8.size()) { out += u'\uFFFD'; break; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
    // possible start: C3 41 gives U+FFFD and then "A".
    if (!ok) { out += u'\uFFFD'; ++i; continue; }
    i += len;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here: its upper bits 0x3D give the unit D83D, its lower ten bits
      // 0x200 give DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return CString(std::move(out));
}

std::string CString::ToUtf8() const {
  std::string out;
  out.reserve(m_text.size());
  for (size_t i = 0; i < m_text.size(); ++i) {
    char32_t cp = m_text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < m_text.size() && m_text[i + 1] >= 0xDC00 &&
        m_text[i + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The second
      // unit is skipped so that it is not taken for a lone one.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (m_text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

CString CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up the copy, since an argument list cannot be walked twice; args is
  // kept for the writing pass.
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string buffer;
  // A formatting error (negative) and an empty result both give an empty string.
  if (needed > 0) {
    std::vector<char> data(static_cast<size_t>(needed) + 1);
    std::vsnprintf(data.data(), data.size(), format, args);
    buffer.assign(data.data(), static_cast<size_t>(needed));
  }
  va_end(args);
  return FromUtf8(buffer);
}

long CString::Find(const CString& what, size_t start) const {
  size_t at = m_text.find(what.m_text, start);
  return at == std::u16string::npos ? -1 : static_cast<long>(at);
}

long CString::Find(char16_t ch, size_t start) const {
  size_t at = m_text.find(ch, start);
  return at == std::u16string::npos ? -1 : static_cast<long>(at);
}

long CString::ReverseFind(char16_t ch) const {
  size_t at = m_text.rfind(ch);
  return at == std::u16string::npos ? -1 : static_cast<long>(at);
}

size_t CString::Replace(const CString& from, const CString& to) {
  // An empty pattern would match at every position without moving pos on, and the loop would never
  // end.
  if (from.m_text.empty()) return 0;
  size_t count = 0;
  std::u16string out;
  size_t pos = 0;
  while (true) {
    size_t at = m_text.find(from.m_text, pos);
    if (at == std::u16string::npos) break;
    out.append(m_text, pos, at - pos);
    out += to.m_text;
    // The search goes on behind the match in the old text, so inserted text is never searched
    // again and doubling a quote ends.
    pos = at + from.m_text.size();
    ++count;
  }
  if (count == 0) return 0;
  out.append(m_text, pos, std::u16string::npos);
  m_text.swap(out);
  return count;
}

size_t CString::Replace(char16_t from, char16_t to) {
  size_t count = 0;
  for (char16_t& c : m_text)
    if (c == from) { c = to; ++count; }
  return count;
}

CString& CString::MakeUpper() {
  for (char16_t& c : m_text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return *this;
}

static bool IsBlankUnit(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

CString& CString::TrimRight() {
  while (!m_text.empty() && IsBlankUnit(m_text.back())) m_text.pop_back();
  return *this;
}

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < m_text.size() && IsBlankUnit(m_text[n])) ++n;
  m_text.erase(0, n);
  return *this;
}
