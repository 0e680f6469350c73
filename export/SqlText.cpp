#include "export/SqlText.h"

#include "reader/MdfRepair.h"

CString DelimitedName(const CString& name) {
  CString inner = name;
  inner.Replace(CString(u"]"), CString(u"]]"));
  return CString(u"[") + inner + u']';
}

CString QuotedLiteral(const CString& text) {
  CString inner = text;
  inner.Replace(CString(u"'"), CString(u"''"));
  return CString(u"'") + inner + u'\'';
}

CString ScriptDatabaseName() {
  const std::u16string& stored = g_DbName.str();
  size_t start = stored.find_last_of(u"\\/:");
  if (start == std::u16string::npos) return g_DbName;
  // The last element that is not empty ("C:\\DBS\\" names DBS).
  size_t end = stored.size();
  while (start != std::u16string::npos && start + 1 == end) {
    end = start;
    start = end == 0 ? std::u16string::npos : stored.find_last_of(u"\\/:", end - 1);
  }
  size_t first = start == std::u16string::npos ? 0 : start + 1;
  std::u16string element = stored.substr(first, end - first);
  size_t dot = element.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) element.erase(dot);
  return element.empty() ? g_DbName : CString(std::move(element));
}

CString DatabaseLine() { return CString("Use ") + DelimitedName(ScriptDatabaseName()); }

CString WithCrLfLineEnds(const CString& text) {
  std::u16string out;
  const std::u16string& in = text.str();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == u'\n' && (i == 0 || in[i - 1] != u'\r')) out += u'\r';
    out += in[i];
  }
  return out;
}
