#include "export/ModuleOrder.h"

#include <string>

namespace {
bool NameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'@' || c == u'#' || c == u'$' || c > 127;
}

bool Blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Names compare as under a case-insensitive collation (ASCII and Latin-1 letters).
std::u16string Folded(const std::u16string& s) {
  std::u16string out = s;
  for (char16_t& c : out)
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c = static_cast<char16_t>(c + 32);
  return out;
}

bool SameKeyword(const std::u16string& word, const char16_t* keyword) { return Folded(word) == keyword; }

// A name of one or more parts at s[at] ([a].b."c"); its parts and whether any part was delimited.
struct Name {
  std::vector<std::u16string> parts;
  bool delimited = false;
};

class TextReader {
 public:
  explicit TextReader(const std::u16string& s) : m_s(s) {}

  // Passes over blanks, comments and string literals; false at the end of the text.
  bool SkipToToken() {
    for (;;) {
      while (m_i < m_s.size() && Blank(m_s[m_i])) ++m_i;
      if (m_i >= m_s.size()) return false;
      if (m_s.compare(m_i, 2, u"--") == 0) {
        size_t end = m_s.find(u'\n', m_i);
        m_i = end == std::u16string::npos ? m_s.size() : end + 1;
      } else if (m_s.compare(m_i, 2, u"/*") == 0) {
        int depth = 0;  // comments nest
        while (m_i < m_s.size()) {
          if (m_s.compare(m_i, 2, u"/*") == 0) ++depth, m_i += 2;
          else if (m_s.compare(m_i, 2, u"*/") == 0) { m_i += 2; if (--depth == 0) break; }
          else ++m_i;
        }
      } else if (m_s[m_i] == u'\'') {
        ++m_i;
        while (m_i < m_s.size()) {
          if (m_s[m_i++] != u'\'') continue;
          if (m_i < m_s.size() && m_s[m_i] == u'\'') ++m_i;
          else break;
        }
      } else {
        return true;
      }
    }
  }

  bool AtNamePart() const {
    return m_i < m_s.size() && (m_s[m_i] == u'[' || m_s[m_i] == u'"' || NameCharacter(m_s[m_i]));
  }

  Name ReadName() {
    Name name;
    for (;;) {
      char16_t open = m_s[m_i];
      if (open == u'[' || open == u'"') {
        const char16_t close = open == u'[' ? u']' : u'"';
        std::u16string part;
        for (++m_i; m_i < m_s.size(); ++m_i) {
          if (m_s[m_i] != close) {
            part += m_s[m_i];
          } else if (m_i + 1 < m_s.size() && m_s[m_i + 1] == close) {
            part += close;
            ++m_i;
          } else {
            ++m_i;
            break;
          }
        }
        name.parts.push_back(part);
        name.delimited = true;
      } else {
        size_t start = m_i;
        while (m_i < m_s.size() && NameCharacter(m_s[m_i])) ++m_i;
        name.parts.push_back(m_s.substr(start, m_i - start));
      }
      if (m_i + 1 < m_s.size() && m_s[m_i] == u'.' &&
          (m_s[m_i + 1] == u'[' || m_s[m_i + 1] == u'"' || NameCharacter(m_s[m_i + 1]))) {
        ++m_i;
        continue;
      }
      return name;
    }
  }

  char16_t NextCharacter() {
    SkipToToken();
    return m_i < m_s.size() ? m_s[m_i] : 0;
  }
  void Advance() { ++m_i; }

 private:
  const std::u16string& m_s;
  size_t m_i = 0;
};
}  // namespace

std::vector<CString> ReferencedNames(const CString& text) {
  std::vector<CString> names;
  TextReader reader(text.str());
  bool afterFromOrJoin = false;
  while (reader.SkipToToken()) {
    if (!reader.AtNamePart()) {
      afterFromOrJoin = false;
      reader.Advance();
      continue;
    }
    Name name = reader.ReadName();
    const bool called = name.parts.size() > 1 && reader.NextCharacter() == u'(';
    if (name.delimited || afterFromOrJoin) {
      for (const std::u16string& part : name.parts) names.emplace_back(part);
    } else if (called) {
      names.emplace_back(name.parts.back());
    }
    afterFromOrJoin = !name.delimited && name.parts.size() == 1 &&
                      (SameKeyword(name.parts[0], u"from") || SameKeyword(name.parts[0], u"join"));
  }
  return names;
}

std::vector<size_t> CreationOrder(const std::vector<CString>& names, const std::vector<std::vector<CString>>& references) {
  const size_t n = names.size();
  // needs[i]: the other modules that module i refers to.
  std::vector<std::vector<size_t>> needs(n);
  for (size_t i = 0; i < n && i < references.size(); ++i)
    for (const CString& reference : references[i]) {
      const std::u16string wanted = Folded(reference.str());
      for (size_t j = 0; j < n; ++j)
        if (j != i && Folded(names[j].str()) == wanted) needs[i].push_back(j);
    }
  std::vector<size_t> order;
  std::vector<bool> placed(n, false);
  while (order.size() < n) {
    // The first module in catalogue order whose references are all created; in a cycle none is, and
    // the first one left goes next.
    size_t next = n;
    for (size_t i = 0; i < n && next == n; ++i) {
      if (placed[i]) continue;
      bool ready = true;
      for (size_t j : needs[i]) ready = ready && placed[j];
      if (ready) next = i;
    }
    if (next == n)
      for (size_t i = 0; i < n && next == n; ++i)
        if (!placed[i]) next = i;
    placed[next] = true;
    order.push_back(next);
  }
  return order;
}
