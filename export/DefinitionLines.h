// The lines of a module's stored text, as the definition preview shows them and the module script
// writes them: one rule for both, so that the script holds the lines the user was shown.
#pragma once

#include <vector>

#include "framework/String.h"

struct DefinitionLine {
  CString text;
  bool endsWithLoneLf = false;  // the stored text ended this line with an LF alone, not CR LF
};

// Every line break (CR LF or a lone LF) at the start of the text is dropped; then each CR LF or lone LF
// ends a line, and the text after the last one is one more line (empty when the text ends with a break).
// A TAB becomes a blank; a lone CR stays inside its line. A text without a break is one line, even
// when empty.
std::vector<DefinitionLine> DefinitionLines(const CString& text);
