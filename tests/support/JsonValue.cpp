/*
 * Parses JSON text into a JsonValue tree by recursive descent, for reading test data. ParseJson
 * hands the text to a Parser, whose Document reads one value and refuses anything but whitespace
 * after it. One position, m_i, moves forward through the text as Value calls itself for nested
 * objects and arrays; a syntax error that is detected throws runtime_error with that position.
 */
#include "tests/support/JsonValue.h"

#include <cstdlib>
#include <stdexcept>

namespace {
class Parser {
 public:
  explicit Parser(const std::string& s) : m_s(s) {}
  JsonValue Document() {
    JsonValue v = Value();
    Space();
    if (m_i != m_s.size()) Fail("trailing text");
    return v;
  }

 private:
  [[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string("json: ") + what + " at " + std::to_string(m_i)); }
  void Space() { while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\n' || m_s[m_i] == '\r' || m_s[m_i] == '\t')) ++m_i; }
  // Skips whitespace first, so callers of Peek and Expect need not; throws at the end of the text,
  // so the returned character always exists.
  char Peek() { Space(); if (m_i >= m_s.size()) Fail("end of text"); return m_s[m_i]; }
  void Expect(char c) { if (Peek() != c) Fail("unexpected character"); ++m_i; }
  // Moves m_i only on a match, so a failed try leaves the position for the next alternative.
  bool Word(const char* w) {
    size_t n = std::char_traits<char>::length(w);
    if (m_s.compare(m_i, n, w) != 0) return false;
    m_i += n;
    return true;
  }
  // Writes one to four bytes by the size of the code point: 0x20AC takes the three-byte branch and
  // gives E2 82 AC.
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) { out += static_cast<char>(0xE0 | (cp >> 12)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    else { out += static_cast<char>(0xF0 | (cp >> 18)); out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
  }
  unsigned Hex4() {
    if (m_i + 4 > m_s.size()) Fail("short escape");
    unsigned v = static_cast<unsigned>(std::strtoul(m_s.substr(m_i, 4).c_str(), nullptr, 16));
    m_i += 4;
    return v;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (true) {
      // Reads m_s directly instead of through Peek, because whitespace inside a string belongs to
      // it.
      if (m_i >= m_s.size()) Fail("open string");
      char c = m_s[m_i++];
      if (c == '"') return out;
      if (c != '\\') { out += c; continue; }
      if (m_i >= m_s.size()) Fail("open escape");
      char e = m_s[m_i++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned cp = Hex4();
          // Code points above 0xFFFF come as two escapes: D83D and DE00 give 0x10000 + (0x3D <<
          // 10) + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp < 0xDC00 && m_s.compare(m_i, 2, "\\u") == 0) {
            m_i += 2;
            unsigned low = Hex4();
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        // Quote, backslash and slash stand for themselves after a backslash.
        default: out += e;
      }
    }
  }
  JsonValue Value() {
    JsonValue v;
    char c = Peek();
    if (c == '{') {
      v.kind = JsonValue::Kind::Object;
      ++m_i;
      // The empty object is handled here because the loop demands a key; for the same reason a
      // comma before the closing brace fails.
      if (Peek() == '}') { ++m_i; return v; }
      while (true) {
        std::string key = String();
        Expect(':');
        // Members keep the order of the text, and a repeated key is stored again; lookups return
        // the first.
        v.members.emplace_back(key, Value());
        if (Peek() == ',') { ++m_i; continue; }
        Expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.kind = JsonValue::Kind::Array;
      ++m_i;
      if (Peek() == ']') { ++m_i; return v; }
      while (true) {
        v.items.push_back(Value());
        if (Peek() == ',') { ++m_i; continue; }
        Expect(']');
        return v;
      }
    }
    if (c == '"') { v.kind = JsonValue::Kind::String; v.text = String(); return v; }
    if (Word("true")) { v.kind = JsonValue::Kind::Bool; v.boolean = true; return v; }
    if (Word("false")) { v.kind = JsonValue::Kind::Bool; return v; }
    if (Word("null")) return v;
    char* end = nullptr;
    v.number = std::strtod(m_s.c_str() + m_i, &end);
    // strtod leaves end at the start when it finds no number, which also catches stray characters
    // such as a closing bracket after a comma.
    if (end == m_s.c_str() + m_i) Fail("bad value");
    v.kind = JsonValue::Kind::Number;
    m_i = static_cast<size_t>(end - m_s.c_str());
    return v;
  }
  // Only a reference, so the text must outlive the parser; ParseJson finishes within one
  // expression.
  const std::string& m_s;
  size_t m_i = 0;
};
}  // namespace

bool JsonValue::Has(const std::string& key) const {
  for (const auto& m : members)
    if (m.first == key) return true;
  return false;
}

const JsonValue& JsonValue::operator[](const std::string& key) const {
  // Static, so the returned reference stays valid; having no members, it returns itself again when
  // lookups of missing keys are chained.
  static const JsonValue kNull;
  for (const auto& m : members)
    if (m.first == key) return m.second;
  return kNull;
}

JsonValue ParseJson(const std::string& text) { return Parser(text).Document(); }
