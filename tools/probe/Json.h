// A small JSON writer for the probe's output: UTF-8, keys in the order written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/String.h"

class JsonWriter {
 public:
  JsonWriter& BeginObject() { Separate(); m_out += '{'; m_first = true; return *this; }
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
  JsonWriter& Value(const CString& text) { Separate(); AppendString(text.ToUtf8()); return *this; }
  JsonWriter& Value(const char* text) { Separate(); AppendString(text); return *this; }
  JsonWriter& Value(int64_t number) { Separate(); m_out += std::to_string(number); return *this; }
  JsonWriter& Value(bool flag) { Separate(); m_out += flag ? "true" : "false"; return *this; }
  JsonWriter& Raw(const std::string& text) { m_out += text; return *this; }
  const std::string& str() const { return m_out; }
  // Empties the text for the next value, keeping its storage.
  void Reset() { m_out.clear(); m_first = true; m_afterKey = false; }

  static std::string Quote(const std::string& utf8) { JsonWriter w; w.AppendString(utf8); return w.m_out; }

 private:
  void Separate() {
    if (m_afterKey) { m_afterKey = false; m_first = false; return; }
    if (!m_first) m_out += ',';
    m_first = false;
  }
  void AppendString(const std::string& s) {
    m_out += '"';
    for (unsigned char c : s) {
      switch (c) {
        case '"': m_out += "\\\""; break;
        case '\\': m_out += "\\\\"; break;
        case '\n': m_out += "\\n"; break;
        case '\r': m_out += "\\r"; break;
        case '\t': m_out += "\\t"; break;
        default:
          if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            m_out += buf;
          } else {
            m_out += static_cast<char>(c);
          }
      }
    }
    m_out += '"';
  }
  std::string m_out;
  bool m_first = true;
  bool m_afterKey = false;
};
