/*
 * Turns names, values and expressions from the data file into SQL text that stays on one line, and
 * finds the lines of a longer text that sqlcmd would take as its own. Object names and the Use
 * line go through DelimitedName, so its notes on altered names cover them too. QuotedLiteral and
 * SingleLineExpression carry line breaks out of literals in the same way. No state is kept here
 * between calls.
 */
#include "export/SqlText.h"

#include "export/SaveNotes.h"
#include "platform/CodePage.h"
#include "reader/MdfRepair.h"

bool IsSqlNameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'@' || c == u'#' || c == u'$' || c > 127;
}

size_t AfterBlanksAndComments(const std::u16string& s, size_t at) {
  while (at < s.size()) {
    const char16_t c = s[at];
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
      ++at;
    } else if (s.compare(at, 2, u"--") == 0) {
      // Only an LF ends the comment; without one it runs to the end of the text.
      size_t end = s.find(u'\n', at);
      at = end == std::u16string::npos ? s.size() : end + 1;
    } else if (s.compare(at, 2, u"/*") == 0) {
      int depth = 0;  // comments nest
      while (at < s.size()) {
        if (s.compare(at, 2, u"/*") == 0) ++depth, at += 2;
        else if (s.compare(at, 2, u"*/") == 0) --depth, at += 2;
        else ++at;
        if (depth == 0) break;
      }
    } else {
      break;
    }
  }
  return at;
}

namespace {
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Whether the line that starts at `at` would be taken by sqlcmd as one of its own.
bool CommandLineAt(const std::u16string& s, size_t at) {
  while (at < s.size() && (s[at] == u' ' || s[at] == u'\t')) ++at;
  if (at >= s.size()) return false;
  if (s[at] == u':') return true;
  if (s.compare(at, 2, u"!!") == 0) return true;
  // The whole word is compared: "GO;" and "go 5" give GO and match, while "GOTO" does not.
  size_t end = at;
  while (end < s.size() && IsSqlNameCharacter(s[end])) ++end;
  std::u16string word;
  for (size_t i = at; i < end; ++i) word += Upper(s[i]);
  return word == u"GO" || word == u"RESET" || word == u"ED" || word == u"QUIT" || word == u"EXIT";
}
}  // namespace

CString DelimitedName(const CString& name) {
  std::u16string inner;
  bool changed = false;
  for (char16_t c : name.str()) {
    if (c < 32) {
      inner += u'_';
      changed = true;
    } else if (c == u']') {
      inner += u"]]";
    } else {
      inner += c;
    }
  }
  // A doubled "]" is not a change, since the server reads "[a]]b]" back as a]b; a replaced control
  // character is lost for good.
  if (changed) NoteChangedName(name);
  if (!CodePageHolds(name)) NoteNameOutsideCodePage(name);
  return CString(u"[") + CString(inner) + u']';
}

CString DelimitedObjectName(const QualifiedName& name) {
  if (name.schema.IsEmpty()) return DelimitedName(name.name);
  return DelimitedName(name.schema) + u'.' + DelimitedName(name.name);
}

bool CodePageHolds(const CString& text) {
  bool ascii = true;
  for (char16_t c : text.str()) ascii = ascii && c < 128;
  if (ascii) return true;
  // A character the code page lacks comes back from the round trip as a different one, so the
  // comparison fails.
  std::string ansi = UnicodeToAnsi(text);
  return AnsiToUnicode(ansi.data(), ansi.size()) == text;
}

CString QuotedLiteral(const CString& text, const char* prefix) {
  const std::u16string open = (CString(prefix) + u'\'').str();
  std::u16string literal = open;
  bool inBreak = false;  // the last characters were line breaks, written outside the quotes
  for (char16_t c : text.str()) {
    if (c == u'\r' || c == u'\n') {
      // Only the first break of a run closes the literal; CR LF gives '+CHAR(13)+CHAR(10) with a
      // single quote before it.
      if (!inBreak) literal += u'\'';
      literal += c == u'\r' ? u"+CHAR(13)" : u"+CHAR(10)";
      inBreak = true;
      continue;
    }
    if (inBreak) literal += u'+' + open;
    inBreak = false;
    if (c == u'\'') literal += u'\'';
    literal += c;
  }
  // A text ending in a break needs a new literal for the closing quote below: "a" LF becomes
  // 'a'+CHAR(10)+''.
  if (inBreak) literal += u'+' + open;
  literal += u'\'';
  return literal;
}

CString ScriptDatabaseName() {
  const std::u16string& stored = g_DbName.str();
  size_t start = stored.find_last_of(u"\\/:");
  if (start == std::u16string::npos) return g_DbName;
  // The last element that is not empty ("C:\\DBS\\" names DBS).
  size_t end = stored.size();
  // Each pass drops one trailing separator; start + 1 == end means that nothing follows the last
  // one.
  while (start != std::u16string::npos && start + 1 == end) {
    end = start;
    start = end == 0 ? std::u16string::npos : stored.find_last_of(u"\\/:", end - 1);
  }
  size_t first = start == std::u16string::npos ? 0 : start + 1;
  std::u16string element = stored.substr(first, end - first);
  size_t dot = element.rfind(u'.');
  // Only the last extension goes, and a leading dot is kept: "app.v2.mdf" gives app.v2, ".mdf"
  // stays whole.
  if (dot != std::u16string::npos && dot > 0) element.erase(dot);
  return element.empty() ? g_DbName : CString(std::move(element));
}

CString DatabaseLine() { return CString("Use ") + DelimitedName(ScriptDatabaseName()); }

CString WithCrLfLineEnds(const CString& text) {
  std::u16string out;
  const std::u16string& in = text.str();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    // Looks at the input, not the output, so LF LF gives CR LF twice; a lone CR stays as it is.
    if (in[i] == u'\n' && (i == 0 || in[i - 1] != u'\r')) out += u'\r';
    out += in[i];
  }
  return out;
}

// Follows the text one character at a time, with closing telling whether a quote or bracket opens
// something or is plain content.
CString SingleLineExpression(const CString& text) {
  const std::u16string& in = text.str();
  std::u16string out;
  char16_t closing = 0;    // the character that ends the literal or name being read; 0 outside
  bool unicode = false;    // the literal being read began with N
  bool inBreak = false;    // line breaks of the literal were written outside its quotes, as in QuotedLiteral
  for (size_t i = 0; i < in.size(); ++i) {
    char16_t c = in[i];
    if (closing == 0) {
      if (c == u'\'') {
        closing = u'\'';
        unicode = i > 0 && (in[i - 1] == u'N' || in[i - 1] == u'n');
      } else if (c == u'[') {
        closing = u']';
      } else if (c == u'"') {
        closing = u'"';
      }
      out += c == u'\r' || c == u'\n' ? u' ' : c;
      continue;
    }
    if (closing == u'\'' && (c == u'\r' || c == u'\n')) {
      if (!inBreak) out += u'\'';
      out += c == u'\r' ? u"+CHAR(13)" : u"+CHAR(10)";
      inBreak = true;
      continue;
    }
    // Reopens the literal before whatever follows the break, even its own closing quote, and
    // repeats the N: N'a LF b' becomes N'a'+CHAR(10)+N'b'.
    if (inBreak) out += unicode ? u"+N'" : u"+'";
    inBreak = false;
    // Both characters are taken in one step; otherwise the first quote of 'it''s' would end the
    // literal and the second open another.
    if (c == closing && i + 1 < in.size() && in[i + 1] == closing) {
      out += c;  // a doubled closing character stays inside
      out += in[++i];
    } else if (c == closing) {
      closing = 0;
      out += c;
    } else {
      // Breaks in literals were handled above, so only one inside a name gets here.
      out += c == u'\r' || c == u'\n' ? u'_' : c;
    }
  }
  if (inBreak) out += unicode ? u"+N''" : u"+''";  // an expression cut inside a literal: still one line
  return out;
}

bool HoldsSqlcmdCommandLine(const CString& text) {
  const std::u16string& s = text.str();
  if (CommandLineAt(s, 0)) return true;
  // Between CR and LF the check starts at the LF and finds no command; the LF's own turn then
  // tests the real line.
  for (size_t i = 0; i < s.size(); ++i)
    if ((s[i] == u'\r' || s[i] == u'\n') && CommandLineAt(s, i + 1)) return true;
  return false;
}
