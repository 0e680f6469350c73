#include "export/ModuleSchema.h"

#include <string>

#include "export/SqlText.h"

namespace {
class HeadReader {
 public:
  explicit HeadReader(const std::u16string& s) : m_s(s) {}

  void SkipSpace() { m_i = AfterBlanksAndComments(m_s, m_i); }

  // The next plain word, upper case; empty when none.
  std::u16string Word() {
    SkipSpace();
    std::u16string word;
    while (m_i < m_s.size() && IsSqlNameCharacter(m_s[m_i])) {
      char16_t c = m_s[m_i++];
      word += c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    }
    return word;
  }

  // One part of a name: [..], ".." or a plain word. False when there is none.
  bool NamePart() {
    SkipSpace();
    if (m_i >= m_s.size()) return false;
    char16_t open = m_s[m_i];
    if (open == u'[' || open == u'"') {
      char16_t close = open == u'[' ? u']' : u'"';
      for (++m_i; m_i < m_s.size(); ++m_i)
        if (m_s[m_i] == close) {
          if (m_i + 1 < m_s.size() && m_s[m_i + 1] == close) {
            ++m_i;
            continue;
          }
          ++m_i;
          return true;
        }
      return false;
    }
    size_t start = m_i;
    while (m_i < m_s.size() && IsSqlNameCharacter(m_s[m_i])) ++m_i;
    return m_i > start;
  }

  // A whole name at the cursor: start is where it begins; qualified when it has more than one part.
  bool Name(size_t& start, bool& qualified) {
    SkipSpace();
    start = m_i;
    qualified = false;
    if (!NamePart()) return false;
    for (;;) {
      size_t keep = m_i;
      SkipSpace();
      if (m_i >= m_s.size() || m_s[m_i] != u'.') {
        m_i = keep;
        return true;
      }
      ++m_i;
      qualified = true;
      if (!NamePart()) return false;
    }
  }

 private:
  const std::u16string& m_s;
  size_t m_i = 0;
};
}  // namespace

CString WithSchemaInCreate(const CString& text, const CString& schema, const CString& tableSchema) {
  if (schema.IsEmpty()) return text;
  const std::u16string& s = text.str();
  HeadReader head(s);
  if (head.Word() != u"CREATE") return text;
  std::u16string kind = head.Word();
  const bool trigger = kind == u"TRIGGER";
  if (kind != u"PROCEDURE" && kind != u"PROC" && kind != u"FUNCTION" && kind != u"VIEW" && !trigger) return text;
  size_t nameAt = 0, targetAt = 0;
  bool nameQualified = false, targetQualified = true;
  if (!head.Name(nameAt, nameQualified)) return text;
  if (trigger && !tableSchema.IsEmpty() && head.Word() == u"ON") {
    HeadReader probe = head;  // a database or server trigger names no table
    std::u16string next = probe.Word();
    if (next == u"DATABASE" || next == u"ALL" || !head.Name(targetAt, targetQualified)) targetQualified = true;
  }
  std::u16string out = s;
  if (!targetQualified) out.insert(targetAt, (DelimitedName(tableSchema) + u'.').str());
  if (!nameQualified) out.insert(nameAt, (DelimitedName(schema) + u'.').str());
  return CString(std::move(out));
}
