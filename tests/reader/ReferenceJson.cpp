/*
 * Recursive descent over one string: a single cursor moves forward through the text while nested
 * values are built by recursion and returned by value. Document reads one value and then insists
 * that only blanks remain. Value picks its branch from the first character that is not blank, and
 * objects and arrays call it again for their contents. Errors found by these checks leave through
 * Fail, which throws with the cursor's offset, so no partial result is returned.
 */
#include "tests/reader/ReferenceJson.h"

#include <stdexcept>

namespace {

class Parser {
 public:
  explicit Parser(const std::string& text) : m_text(text) {}

  JsonValue Document() {
    JsonValue value = Value();
    SkipSpace();
    if (m_at != m_text.size()) Fail("text after the document");
    return value;
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("json: ") + what + " at " + std::to_string(m_at));
  }
  void SkipSpace() {
    while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' ||
                                    m_text[m_at] == '\t'))
      ++m_at;
  }
  // Skips blanks first and leaves the cursor on the character it returns, so callers must advance
  // past it themselves.
  char Peek() {
    SkipSpace();
    if (m_at >= m_text.size()) Fail("unexpected end");
    return m_text[m_at];
  }
  void Expect(char ch) {
    if (Peek() != ch) Fail("unexpected character");
    ++m_at;
  }
  // Moves the cursor only on a full match, so a failed try can be followed by another. It skips no
  // blanks: Value has already done so through Peek, and inside a string they would be content.
  bool Literal(const char* word) {
    const std::string w(word);
    if (m_text.compare(m_at, w.size(), w) != 0) return false;
    m_at += w.size();
    return true;
  }

  JsonValue Value() {
    JsonValue value;
    const char ch = Peek();
    if (ch == '{') {
      value.kind = JsonValue::Object;
      ++m_at;
      // The empty object is handled before the loop because the loop demands a key; for the same
      // reason a comma directly before the closing brace fails.
      if (Peek() == '}') { ++m_at; return value; }
      for (;;) {
        std::string key = StringText();
        Expect(':');
        value.members.emplace_back(std::move(key), Value());
        if (Peek() == ',') { ++m_at; continue; }
        Expect('}');
        return value;
      }
    }
    if (ch == '[') {
      value.kind = JsonValue::Array;
      ++m_at;
      if (Peek() == ']') { ++m_at; return value; }
      for (;;) {
        value.items.push_back(Value());
        if (Peek() == ',') { ++m_at; continue; }
        Expect(']');
        return value;
      }
    }
    if (ch == '"') {
      value.kind = JsonValue::String;
      value.text = StringText();
      return value;
    }
    // A new JsonValue already has the kind Null, so nothing needs setting.
    if (Literal("null")) return value;
    if (Literal("true")) { value.kind = JsonValue::Bool; value.text = "true"; return value; }
    if (Literal("false")) { value.kind = JsonValue::Bool; value.text = "false"; return value; }
    value.kind = JsonValue::Number;
    const size_t start = m_at;
    while (m_at < m_text.size() && std::string("+-0123456789.eE").find(m_text[m_at]) != std::string::npos) ++m_at;
    // Nothing consumed means the character starts no value, as with the bracket in "[1,]".
    if (m_at == start) Fail("unexpected character");
    value.text = m_text.substr(start, m_at - start);
    return value;
  }

  unsigned Hex4() {
    if (m_at + 4 > m_text.size()) Fail("short escape");
    unsigned code = static_cast<unsigned>(std::stoul(m_text.substr(m_at, 4), nullptr, 16));
    m_at += 4;
    return code;
  }

  // Writes one to four bytes, six payload bits in each byte after the first. For example 0x141
  // gives 0xC5 (0xC0 | 5) and 0x81 (0x80 | 1).
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string StringText() {
    Expect('"');
    std::string out;
    // Reads the text directly instead of through Peek, which would drop blanks that belong to the
    // string.
    while (m_at < m_text.size() && m_text[m_at] != '"') {
      char ch = m_text[m_at++];
      if (ch != '\\') { out += ch; continue; }
      if (m_at >= m_text.size()) Fail("short escape");
      ch = m_text[m_at++];
      switch (ch) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned code = Hex4();
          // Characters above 0xFFFF arrive as two escapes. D83D then DE00 gives 0x10000 + (0x3D <<
          // 10) + 0x200 = 0x1F600.
          if (code >= 0xD800 && code < 0xDC00 && Literal("\\u")) {
            const unsigned low = Hex4();
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, code);
          break;
        }
        default: out += ch; break;  // \" \\ \/
      }
    }
    if (m_at >= m_text.size()) Fail("unterminated string");
    ++m_at;
    return out;
  }

  const std::string& m_text;
  size_t m_at = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
  // Static, so the returned reference stays valid, and lookups can be chained through absent keys.
  // With duplicate keys the first one wins.
  static const JsonValue kNull;
  for (const auto& member : members) {
    if (member.first == key) return member.second;
  }
  return kNull;
}

JsonValue ParseJson(const std::string& text) { return Parser(text).Document(); }
