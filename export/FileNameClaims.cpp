#include "export/FileNameClaims.h"

#include "export/FileNameForm.h"

namespace {
// The one case of a name as Windows compares file names: ASCII and the letters of the ANSI code page
// (every character of a file-name form is one, FileNameForm.h).
std::u16string FoldedCase(const CString& name) {
  std::u16string folded = name.str();
  for (char16_t& c : folded) {
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
      c = static_cast<char16_t>(c - 32);
    else if (c == 0xFF)
      c = 0x178;
    else if (c == 0x161 || c == 0x153 || c == 0x17E)
      c = static_cast<char16_t>(c - 1);
  }
  return folded;
}
}  // namespace

std::vector<CString> CFileNameClaims::Claim(int group, int64_t objectId, const CString& stem,
                                            const std::vector<CString>& suffixes) {
  auto given = m_given.find({group, objectId});
  if (given != m_given.end()) return given->second;
  for (int n = 1;; ++n) {
    CString candidate = n == 1 ? stem : stem + CString::Format("_%d", n);
    std::vector<CString> names;
    bool free = true;
    for (const CString& suffix : suffixes) {
      names.push_back(GuardedFileName(candidate + suffix));
      if (m_taken.count({group, FoldedCase(names.back())})) free = false;
    }
    if (!free) continue;
    for (const CString& name : names) m_taken.insert({group, FoldedCase(name)});
    m_given[{group, objectId}] = names;
    return names;
  }
}
