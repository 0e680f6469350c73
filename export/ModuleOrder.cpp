#include "export/ModuleOrder.h"

#include <map>
#include <set>
#include <string>

#include "export/SqlText.h"

namespace {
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
      m_i = AfterBlanksAndComments(m_s, m_i);
      if (m_i >= m_s.size()) return false;
      if (m_s[m_i] != u'\'') return true;
      ++m_i;
      while (m_i < m_s.size()) {
        if (m_s[m_i++] != u'\'') continue;
        if (m_i < m_s.size() && m_s[m_i] == u'\'') ++m_i;
        else break;
      }
    }
  }

  bool AtNamePart() const {
    return m_i < m_s.size() && (m_s[m_i] == u'[' || m_s[m_i] == u'"' || IsSqlNameCharacter(m_s[m_i]));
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
        while (m_i < m_s.size() && IsSqlNameCharacter(m_s[m_i])) ++m_i;
        name.parts.push_back(m_s.substr(start, m_i - start));
      }
      if (m_i + 1 < m_s.size() && m_s[m_i] == u'.' &&
          (m_s[m_i + 1] == u'[' || m_s[m_i + 1] == u'"' || IsSqlNameCharacter(m_s[m_i + 1]))) {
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
  std::map<std::u16string, std::vector<size_t>> byName;
  for (size_t j = 0; j < n; ++j) byName[Folded(names[j].str())].push_back(j);
  // waiting[i]: how many modules that module i refers to are not created yet; neededBy[j]: the modules
  // that refer to module j.
  std::vector<size_t> waiting(n, 0);
  std::vector<std::vector<size_t>> neededBy(n);
  for (size_t i = 0; i < n && i < references.size(); ++i) {
    std::set<size_t> needs;
    for (const CString& reference : references[i]) {
      auto found = byName.find(Folded(reference.str()));
      if (found == byName.end()) continue;
      for (size_t j : found->second)
        if (j != i) needs.insert(j);
    }
    waiting[i] = needs.size();
    for (size_t j : needs) neededBy[j].push_back(i);
  }
  // The first module in catalogue order whose references are all created goes next; when none is
  // (a cycle), the first one left.
  std::set<size_t> ready, left;
  for (size_t i = 0; i < n; ++i) {
    left.insert(i);
    if (waiting[i] == 0) ready.insert(i);
  }
  std::vector<size_t> order;
  while (!left.empty()) {
    const size_t next = ready.empty() ? *left.begin() : *ready.begin();
    ready.erase(next);
    left.erase(next);
    order.push_back(next);
    for (size_t i : neededBy[next])
      if (left.count(i) && waiting[i] > 0 && --waiting[i] == 0) ready.insert(i);
  }
  return order;
}
