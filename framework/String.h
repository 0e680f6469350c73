// CString: the program's UTF-16 string. A plain value type over std::u16string with the handful of
// operations the reader, the decoders and the script writers use. Bytes of the data file or of an output
// script are never held here: they go through platform/CodePage.h.
#pragma once

#include <cstddef>
#include <string>

class CString {
 public:
  CString() = default;
  CString(const char16_t* text) : m_text(text ? text : u"") {}
  CString(const char16_t* text, size_t count) : m_text(text, count) {}
  CString(std::u16string text) : m_text(std::move(text)) {}
  // ASCII or UTF-8 literal; the program's own texts are written this way.
  CString(const char* utf8);
  CString(char16_t ch, size_t count) : m_text(count, ch) {}

  static CString FromUtf8(const std::string& utf8);
  std::string ToUtf8() const;

  // printf-style formatting; the format and any %s arguments are UTF-8.
  static CString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

  size_t GetLength() const { return m_text.size(); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  char16_t operator[](size_t i) const { return m_text[i]; }
  char16_t GetAt(size_t i) const { return m_text[i]; }
  const char16_t* c_str() const { return m_text.c_str(); }
  const std::u16string& str() const { return m_text; }

  CString Left(size_t count) const { return m_text.substr(0, count); }
  CString Mid(size_t first) const { return first < m_text.size() ? m_text.substr(first) : std::u16string(); }
  CString Mid(size_t first, size_t count) const {
    return first < m_text.size() ? m_text.substr(first, count) : std::u16string();
  }
  CString Right(size_t count) const {
    return count >= m_text.size() ? m_text : m_text.substr(m_text.size() - count);
  }
  // Index of the first occurrence at or after start, or -1.
  long Find(const CString& what, size_t start = 0) const;
  long Find(char16_t ch, size_t start = 0) const;
  long ReverseFind(char16_t ch) const;
  // Replaces every occurrence; returns how many were replaced.
  size_t Replace(const CString& from, const CString& to);
  size_t Replace(char16_t from, char16_t to);
  CString& MakeUpper();  // ASCII letters only, like a file path's drive and folder names need
  CString& TrimRight();
  CString& TrimLeft();
  CString& Trim() { TrimRight(); return TrimLeft(); }

  CString& operator+=(const CString& other) { m_text += other.m_text; return *this; }
  CString& operator+=(char16_t ch) { m_text += ch; return *this; }
  CString& operator+=(const char* utf8) { return *this += CString(utf8); }
  friend CString operator+(CString a, const CString& b) { a += b; return a; }
  friend CString operator+(CString a, const char* b) { a += CString(b); return a; }
  friend CString operator+(const char* a, const CString& b) { return CString(a) + b; }
  friend CString operator+(CString a, char16_t b) { a += b; return a; }
  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator!=(const CString& a, const CString& b) { return a.m_text != b.m_text; }
  friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
  friend bool operator==(const CString& a, const char* b) { return a == CString(b); }
  friend bool operator!=(const CString& a, const char* b) { return !(a == CString(b)); }

 private:
  std::u16string m_text;
};
