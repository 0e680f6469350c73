// The pieces of SQL text that keep every line of a script the program's own: names without line
// breaks, literals and stored expressions on one line, and the test for texts sqlcmd would obey.
#include <gtest/gtest.h>

#include "export/SaveFailures.h"
#include "export/SaveNotes.h"
#include "export/SqlText.h"

namespace {
// Checks that names, literals, expressions and whole module texts cannot bring a line of their own
// making into a script, where sqlcmd would take a line such as GO as a command. DelimitedName
// replaces control characters and counts the names it had to change until ResetSaveFailures clears
// the count. QuotedLiteral and SingleLineExpression keep the value by writing breaks as CHAR
// calls. HoldsSqlcmdCommandLine only reports on a text and changes nothing.
TEST(SqlText, NamesLoseControlCharactersAndEachChangedNameCountsOnce) {
  ResetSaveFailures();
  EXPECT_EQ(DelimitedName(CString(u"a]b")).ToUtf8(), "[a]]b]");
  EXPECT_EQ(ChangedNameCount(), 0);
  const CString hostile(u"x\r\nGO\r\nDROP TABLE victim\r\nGO\r\nz");
  EXPECT_EQ(DelimitedName(hostile).ToUtf8(), "[x__GO__DROP TABLE victim__GO__z]");
  EXPECT_EQ(DelimitedName(hostile).ToUtf8(), "[x__GO__DROP TABLE victim__GO__z]");
  EXPECT_EQ(DelimitedName(CString(u"tab\there\x01")).ToUtf8(), "[tab_here_]");
  EXPECT_EQ(ChangedNameCount(), 2);
  ResetSaveFailures();
  EXPECT_EQ(ChangedNameCount(), 0);
}

TEST(SqlText, LiteralsWriteLineBreaksOutsideTheQuotes) {
  struct Case {
    const char16_t* text;
    const char* prefix;
    const char* literal;
  };
  // Each break closes the literal, adds a CHAR call and opens a new literal with the same prefix.
  // A text of breaks alone therefore has an empty literal at both ends.
  const Case cases[] = {
      {u"it's", "", "'it''s'"},
      {u"a\r\nb", "", "'a'+CHAR(13)+CHAR(10)+'b'"},
      {u"a\nb\rc", "", "'a'+CHAR(10)+'b'+CHAR(13)+'c'"},
      {u"\r\n", "", "''+CHAR(13)+CHAR(10)+''"},
      {u"x\r\nGO\r\n:!! del *.*\r\n$(v)", "N", "N'x'+CHAR(13)+CHAR(10)+N'GO'+CHAR(13)+CHAR(10)+N':!! del *.*'+CHAR(13)+CHAR(10)+N'$(v)'"},
      {u"", "", "''"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedLiteral(CString(c.text), c.prefix).ToUtf8(), c.literal) << c.literal;
}

TEST(SqlText, StoredExpressionsGoOnOneLineWithTheirMeaning) {
  struct Case {
    const char16_t* text;
    const char* line;
  };
  // What a break becomes depends on where it stands: a space between tokens, a CHAR call inside a
  // literal, '_' inside a bracketed or double-quoted name. Doubled quotes do not end a literal,
  // and brackets within one mean nothing. A literal cut off at the end gets its closing quote.
  const Case cases[] = {
      {u"([Qty]>(0))", "([Qty]>(0))"},  // a normal stored expression is unchanged
      {u"([a]>(0)\r\nAND [b]<(1))", "([a]>(0)  AND [b]<(1))"},
      {u"([x]<>'a\r\nb' OR [x]<>N'it''s\nGO')", "([x]<>'a'+CHAR(13)+CHAR(10)+'b' OR [x]<>N'it''s'+CHAR(10)+N'GO')"},
      {u"([a\r\nb]>(0) AND \"c\nd\"<(1))", "([a__b]>(0) AND \"c_d\"<(1))"},
      {u"([x]='a]]\r\nb')", "([x]='a]]'+CHAR(13)+CHAR(10)+'b')"},
      {u"('open\r\n", "('open'+CHAR(13)+CHAR(10)+''"},  // cut inside a literal: still one line
  };
  for (const Case& c : cases) {
    std::string line = SingleLineExpression(CString(c.text)).ToUtf8();
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  }
}

TEST(SqlText, TextsWithALineThatSqlcmdWouldTakeAsItsOwn) {
  struct Case {
    const char16_t* text;
    bool holds;
  };
  // A command word counts at the start of a line, after blanks and in either case, and must be a
  // whole word: GOTO is not GO. A CR or LF alone also starts a line. Quotes give no protection, so
  // GO inside a literal that spans lines is reported.
  const Case cases[] = {
      {u"CREATE PROC p AS\r\nSELECT 1\r\n  -- GO on\r\nGOTO x", false},
      {u"CREATE VIEW v AS SELECT 'ed' AS a, go_on FROM t\r\n  ex.exitCode", false},
      {u"CREATE PROC p AS SELECT '\r\nGO\r\nDROP TABLE victim'", true},
      {u"a\r\n  go 5", true},
      {u"a\n\t:r other.sql", true},
      {u"a\r:!! del", true},
      {u":setvar x 1", true},
      {u"a\r\n!! dir", true},
      {u"a\r\nexit(select 1)", true},
      {u"a\r\nQuit", true},
      {u"a\r\nRESET", true},
      {u"a\r\ned", true},
      {u"a\r\nGO;", true},  // errs on the side of true
  };
  for (const Case& c : cases) EXPECT_EQ(HoldsSqlcmdCommandLine(CString(c.text)), c.holds) << CString(c.text).ToUtf8();
}
}  // namespace
