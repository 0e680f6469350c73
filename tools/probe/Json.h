// A small JSON writer for the probe's output: UTF-8, keys in the order written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/String.h"

// Builds the text in one string and places the commas by two flags: m_first is set right after an
// opening bracket, m_afterKey right after a key. Keys, values and opening brackets go through
// Separate first. Nesting is not tracked, so the caller must pair each Begin with its End.
class JsonWriter {
 public:
  JsonWriter& BeginObject() { Separate(); m_out += '{'; m_first = true; return *this; }
  // The closed object is now an element of its parent, so clearing m_first gives the next sibling
  // its comma; no stack is needed.
  JsonWriter& EndObject() { m_out += '}'; m_first = false; return *this; }
  JsonWriter& BeginArray() { Separate(); m_out += '['; m_first = true; return *this; }
  JsonWriter& EndArray() { m_out += ']'; m_first = false; return *this; }
  JsonWriter& Key(const char* key) {
    Separate();
    AppendString(key);
    m_out += ':';
    m_afterKey = true;
    return *this;
  }
  JsonWriter& Value(const CString& text) { Separate(); AppendString(text); return *this; }
  // Without this overload a literal would become a bool, as that conversion ranks above the one to
  // CString.
  JsonWriter& Value(const char* text) { Separate(); AppendString(text); return *this; }
  // Callers cast narrower integers to int64_t, because an int converts equally well to bool and
  // the call would be ambiguous.
  JsonWriter& Value(int64_t number) { Separate(); m_out += std::to_string(number); return *this; }
  JsonWriter& Value(bool flag) { Separate(); m_out += flag ? "true" : "false"; return *this; }
  // Neither separates nor escapes, and leaves the flags as they are.
  JsonWriter& Raw(const std::string& text) { m_out += text; return *this; }
  const std::string& str() const { return m_out; }
  // Empties the text for the next value, keeping its storage.
  void Reset() { m_out.clear(); m_first = true; m_afterKey = false; }

  static std::string Quote(const std::string& utf8) { JsonWriter w; w.AppendString(utf8); return w.m_out; }

 private:
  void Separate() {
    // A value after its key takes no comma; the key already placed it.
    if (m_afterKey) { m_afterKey = false; m_first = false; return; }
    if (!m_first) m_out += ',';
    m_first = false;
  }
  void AppendString(const char* s) { AppendString(std::string(s)); }
  void AppendString(const std::string& s) {
    m_out += '"';
    for (unsigned char c : s) AppendEscaped(c);
    m_out += '"';
  }
  void AppendEscaped(unsigned char c) {
    switch (c) {
      case '"': m_out += "\\\""; break;
      case '\\': m_out += "\\\\"; break;
      case '\n': m_out += "\\n"; break;
      case '\r': m_out += "\\r"; break;
      case '\t': m_out += "\\t"; break;
      default:
        if (c < 0x20) {
          static const char kHex[] = "0123456789abcdef";
          m_out += "\\u00";
          m_out += kHex[c >> 4];
          m_out += kHex[c & 15];
        } else {
          // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
          m_out += static_cast<char>(c);
        }
    }
  }
  // The text as UTF-8, escaped as AppendString(text.ToUtf8()) would, without the UTF-8 copy.
  void AppendString(const CString& text) {
    const std::u16string& s = text.str();
    m_out += '"';
    for (size_t i = 0; i < s.size(); ++i) {
      char32_t c = s[i];
      if (c < 0x80) {
        AppendEscaped(static_cast<unsigned char>(c));
        continue;
      }
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
        // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
      } else if (c >= 0xD800 && c < 0xE000) {
        c = 0xFFFD;  // a lone surrogate
      }
      if (c < 0x800) {
        m_out += static_cast<char>(0xC0 | (c >> 6));
      } else if (c < 0x10000) {
        m_out += static_cast<char>(0xE0 | (c >> 12));
        m_out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      } else {
        m_out += static_cast<char>(0xF0 | (c >> 18));
        m_out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        m_out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      }
      // The last byte, shared by all three lengths: U+20AC becomes E2 82 AC.
      m_out += static_cast<char>(0x80 | (c & 0x3F));
    }
    m_out += '"';
  }
  std::string m_out;
  bool m_first = true;
  bool m_afterKey = false;
};
