/*
 * Walks the text once, character by character, closing a line at each break and once more at the
 * end.
 */
#include "export/DefinitionLines.h"

std::vector<DefinitionLine> DefinitionLines(const CString& text) {
  const std::u16string& all = text.str();
  auto breakAt = [&](size_t at) -> size_t {  // the length of the line break at `at`, 0 for none
    if (all.compare(at, 2, u"\r\n") == 0) return 2;
    return at < all.size() && all[at] == u'\n' ? 1 : 0;
  };
  size_t at = 0;
  while (size_t n = breakAt(at)) at += n;
  std::vector<DefinitionLine> lines;
  std::u16string line;
  for (;;) {
    size_t n = at < all.size() ? breakAt(at) : 0;
    if (at >= all.size() || n) {
      // n is 1 only for a lone LF and 0 at the end of the text, so the last line is never marked.
      lines.push_back(DefinitionLine{CString(std::move(line)), n == 1});
      line.clear();
      if (at >= all.size()) break;
      at += n;
      continue;
    }
    line += all[at] == u'\t' ? u' ' : all[at];
    ++at;
  }
  return lines;
}
