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

CString DatabaseLine() { return CString("Use ") + DelimitedName(g_DbName); }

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
