// Reading the statement forms a saving writes, for the server model of the replay tests: delimited
// names, words, string, number and binary literals, and datetime literals in a session's date format.
#pragma once

#include <string>

#include "framework/String.h"

namespace replay_sql {

inline std::string Utf8(const std::u16string& s) { return CString(s).ToUtf8(); }

inline char16_t Lower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  return c;
}

inline bool SameWord(const std::u16string& a, const char* b) {
  size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (Lower(a[i]) != Lower(static_cast<char16_t>(b[i]))) return false;
  return true;
}

// The statement cannot be parsed: the server runs nothing of its batch.
struct SyntaxError {
  std::string reason;
};

// An object's name: [name] is of dbo, [schema].[name] of that schema.
struct ObjectName {
  std::string schema = "dbo";
  std::string name;
  // As the refusals name it: [name] for dbo, [schema].[name] else.
  std::string Shown() const { return schema == "dbo" ? "[" + name + "]" : "[" + schema + "].[" + name + "]"; }
};

// A cursor over one statement.
class Cursor {
 public:
  explicit Cursor(const std::u16string& text) : m_s(text) {}
  bool AtEnd() { return m_i >= m_s.size(); }
  void Blanks() {
    while (m_i < m_s.size() && (m_s[m_i] == u' ' || m_s[m_i] == u'\t')) ++m_i;
  }
  // The next word (letters, digits, '_'), case as written.
  std::u16string Word() {
    Blanks();
    size_t start = m_i;
    while (m_i < m_s.size() && (IsWordChar(m_s[m_i]))) ++m_i;
    return m_s.substr(start, m_i - start);
  }
  bool TakeWord(const char* word) {
    size_t keep = m_i;
    if (SameWord(Word(), word)) return true;
    m_i = keep;
    return false;
  }
  void ExpectWord(const char* word) {
    if (!TakeWord(word)) throw SyntaxError{std::string("expected ") + word + " at " + Utf8(m_s.substr(m_i, 30))};
  }
  bool Take(char16_t c) {
    Blanks();
    if (m_i < m_s.size() && m_s[m_i] == c) {
      ++m_i;
      return true;
    }
    return false;
  }
  void Expect(char16_t c) {
    if (!Take(c)) throw SyntaxError{std::string("expected '") + static_cast<char>(c) + "' at " + Utf8(m_s.substr(m_i, 30))};
  }
  // A delimited identifier: [name] with "]]" standing for "]".
  std::string Name() {
    Expect(u'[');
    std::u16string name;
    for (;;) {
      if (m_i >= m_s.size()) throw SyntaxError{"unclosed name"};
      char16_t c = m_s[m_i++];
      if (c == u']') {
        if (m_i < m_s.size() && m_s[m_i] == u']') {
          name += u']';
          ++m_i;
          continue;
        }
        break;
      }
      name += c;
    }
    if (name.empty()) throw SyntaxError{"an empty name"};
    return Utf8(name);
  }
  // A delimited name with an optional delimited schema before it: [name] or [schema].[name].
  ObjectName QualifiedName() {
    ObjectName object;
    object.name = Name();
    if (m_i < m_s.size() && m_s[m_i] == u'.') {
      ++m_i;
      object.schema = object.name;
      object.name = Name();
    }
    return object;
  }
  // The text between two single quotes, "''" standing for "'".
  std::u16string Quoted() {
    Expect(u'\'');
    std::u16string text;
    for (;;) {
      if (m_i >= m_s.size()) throw SyntaxError{"unclosed string"};
      char16_t c = m_s[m_i++];
      if (c == u'\'') {
        if (m_i < m_s.size() && m_s[m_i] == u'\'') {
          text += u'\'';
          ++m_i;
          continue;
        }
        break;
      }
      text += c;
    }
    return text;
  }
  std::u16string Rest() {
    std::u16string r = m_s.substr(std::min(m_i, m_s.size()));
    m_i = m_s.size();
    return r;
  }
  char16_t Peek() {
    Blanks();
    return m_i < m_s.size() ? m_s[m_i] : 0;
  }
  size_t& Pos() { return m_i; }
  const std::u16string& Text() const { return m_s; }

  static bool IsWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
  }

 private:
  const std::u16string& m_s;
  size_t m_i = 0;
};

// The (n), (max) or (p,s) after a type's name: size -1 for max, 0 for none or where precision and scale
// are given.
struct TypeSize {
  int size = 0, precision = 0, scale = 0;
};
// Reads it at the cursor when there is one; else takes nothing and gives the empty size.
TypeSize ParseTypeSize(Cursor& c);

struct Value {
  enum Kind { kNull, kDefault, kNumber, kString, kBinary } kind = kNull;
  std::u16string text;  // the number as written, the string, the hex digits
  // CAST(value AS type): the type in lower case, with its size (-1 max, 0 none) or precision and scale.
  std::string castType;
  TypeSize castSize;
};

// The value at the cursor: NULL, DEFAULT, a number, 0x..., a string of pieces joined with '+'
// ('a', N'a', NCHAR(n), CHAR(n)), or CAST(one of these AS type[(n|max|p,s)]). Throws SyntaxError.
Value ParseValue(Cursor& c);

// A datetime (small: smalldatetime) literal read in the session's date format ("mdy", "dmy", ...): false
// when the server refuses it; canonical is the moment it names, "yyyy-mm-dd hh:mm:ss.fff".
bool ReadDatetime(const std::u16string& literal, const std::string& dateFormat, bool small, std::string& canonical);

}  // namespace replay_sql
