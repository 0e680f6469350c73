// A copy of a real data file whose names, values, check text, module text and database name were
// edited to hold line breaks, GO lines, sqlcmd commands and variables: the saved scripts must hold no
// line that sqlcmd would take as a batch end or a command except the program's own, every statement
// must parse when the scripts are cut at GO lines, and the values must come back exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveNotes.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "platform/File64.h"
#include "platform/TextFileWriter.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/reader/ReferenceJson.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {
// Replaces every occurrence of from by to (of the same length) in the file's bytes, in UTF-16 (names
// and values) or in single bytes (stored texts); returns how many were replaced.
int ReplaceAll(std::string& file, const std::u16string& from, const std::u16string& to, bool utf16) {
  auto bytes = [utf16](const std::u16string& s) {
    std::string b;
    for (char16_t c : s) {
      b += static_cast<char>(c & 0xFF);
      if (utf16) b += static_cast<char>(c >> 8);
    }
    return b;
  };
  const std::string f = bytes(from), t = bytes(to);
  EXPECT_EQ(f.size(), t.size());
  int n = 0;
  for (size_t at = file.find(f); at != std::string::npos; at = file.find(f, at + t.size()), ++n) file.replace(at, t.size(), t);
  return n;
}

const std::u16string kTableName = u"\r\nGO\r\nDROP TABLE x\r\n";  // replaces CustomerCustomerDemo
const std::u16string kOtherName = u"\r\n:!! del /q *\r\nGO\r\n";  // replaces CustomerDemographics
const std::u16string kValue = u"\r\nGO\r\n:r x.sq\n$(y)\r";       // replaces Alfreds Futterkiste

// A line that sqlcmd reads as GO or one of its commands (after blanks: ':' or "!!", or one of the
// command words alone or followed by a blank or '(').
bool SqlcmdLine(std::string line) {
  line.erase(0, line.find_first_not_of(" \t"));
  if (line.empty()) return false;
  if (line[0] == ':' || line.compare(0, 2, "!!") == 0) return true;
  size_t end = line.find_first_of(" \t(");
  std::string word = line.substr(0, end);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word == "GO" || word == "RESET" || word == "ED" || word == "QUIT" || word == "EXIT";
}

// The lines of a text as sqlcmd and cmd split them: at CR LF, at a lone CR and at a lone LF.
std::vector<std::string> SplitAtEveryBreak(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += text[i];
  }
  return lines;
}

TEST(HostileScripts, NoLineOfTheFileStartsABatchOrACommandAndEveryStatementParses) {
  std::string file = ReadWholeFile(MdfPath("v655-northwind"));
  ASSERT_GT(ReplaceAll(file, u"CustomerCustomerDemo", kTableName, true), 0);
  ASSERT_GT(ReplaceAll(file, u"CustomerDemographics", kOtherName, true), 0);
  ASSERT_GT(ReplaceAll(file, u"Alfreds Futterkiste", kValue, true), 0);
  ASSERT_EQ(ReplaceAll(file, u"NORTHWND", u"N\r\nGO\r\nX", true), 1);             // the database name
  ASSERT_EQ(ReplaceAll(file, u"([UnitPrice]>=(0))", u"([UnitPrice]\r\n>=0)", false), 2);  // check texts
  ASSERT_GT(ReplaceAll(file, u"\r\nSELECT", u"\r\nGO\r\n!!", false), 0);           // module texts
  const std::string root = MakeTempDir("hostile-scripts");
  const std::string copy = root + "/hostile.mdf", dir = root + "/out";
  std::ofstream(copy, std::ios::binary) << file;
  ASSERT_TRUE(AnalyseFile(copy));
  ASSERT_TRUE(g_Is2008);
  bool found = false;
  for (const _SYSOBJECTS& t : g_UserTables) found = found || t.m_name == CString(kTableName);
  ASSERT_TRUE(found) << "the edited name is in the catalogue";

  fs::create_directory(dir);
  StartWholeDatabaseSaving(dir);
  CSavingWriter writer(NullProgressSink());
  ASSERT_EQ(writer.RunSaving(nullptr), SavingOutcome::kFinished);
  EXPECT_EQ(SaveFailureCount(), 0);
  EXPECT_GE(ChangedNameCount(), 3);  // the two tables, their keys, the database
  EXPECT_NE(SavingOutcomeMessage().ToUtf8().find("name(s) were written with '_'"), std::string::npos);

  // Only the program's own lines start a batch or a command: the GO after a module script's database
  // line. Batch files hold only their fixed lines and command lines.
  const std::string prefix = g_SqlCmdPrefix.ToUtf8();
  int moduleScripts = 0, literalForms = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), dir).generic_string();
    const std::string text = ReadWholeFile(e.path().string());
    std::vector<std::string> lines = SplitAtEveryBreak(text);
    EXPECT_EQ(SplitCrLf(text).size(), lines.size()) << name << ": a line break other than CR LF";
    const bool module = name.compare(0, 16, "Programmability/") == 0;
    if (module) ++moduleScripts;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (module && i == 1) {
        EXPECT_EQ(lines[i], "GO") << name;
        continue;
      }
      // A data script's own GO line: after each full batch of Inserts (the database and date format lines
      // before the first).
      if (name.compare(0, 12, "Tables_Data/") == 0 && lines[i] == "GO" && i >= 2 + kInsertsPerBatch) {
        bool fullBatch = i == 2 + kInsertsPerBatch || lines[i - kInsertsPerBatch - 1] == "GO";
        for (size_t j = i - kInsertsPerBatch; j < i && fullBatch; ++j) fullBatch = lines[j].rfind("Insert into ", 0) == 0;
        if (fullBatch) continue;
      }
      EXPECT_FALSE(SqlcmdLine(lines[i])) << name << " line " << i + 1 << ": " << lines[i];
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bat") == 0 && !lines[i].empty() &&
          lines[i].compare(0, prefix.size(), prefix) != 0) {
        static const std::set<std::string> fixed = {"echo OFF", "echo OFF. ", "echo:", "CD.."};
        EXPECT_TRUE(fixed.count(lines[i]) || lines[i].compare(0, 3, "cd ") == 0 || lines[i].compare(0, 5, "CALL ") == 0)
            << name << ": " << lines[i];
      }
    }
    if (module && text.find("EXEC (@definition);") != std::string::npos) ++literalForms;
  }
  EXPECT_GT(moduleScripts, 0);
  EXPECT_GT(literalForms, 0) << "the edited module texts go as one literal";

  // The value comes back exactly: its line breaks stand between the pieces of one (Unicode) literal.
  EXPECT_NE(ReadWholeFile(dir + "/Tables_Data/Customers_Data.sql")
                .find("N''+CHAR(13)+CHAR(10)+N'GO'+CHAR(13)+CHAR(10)+N':r x.sq'+CHAR(10)+N'$(y)'+CHAR(13)+N''"),
            std::string::npos);

#ifndef _WIN32
  // Every statement parses when the scripts are cut at their GO lines; each batch of a module script
  // but the edited ones is stored text that the parser need not know.
  fs::path parser = fs::path(__FILE__).parent_path() / "sqlparse" / "parse.js";
  if (!fs::exists(parser.parent_path() / "node_modules" / "@guanmingchiu" / "sqlparser-ts")) {
    ADD_FAILURE() << "the T-SQL parsers are not installed: run scripts/install-deps.sh";
  } else {
    std::string out = root + "/parsed.json";
    ASSERT_EQ(std::system(("node '" + parser.string() + "' '" + dir + "' > '" + out + "'").c_str()), 0);
    JsonValue parsed = ParseJson(ReadWholeFile(out));
    for (const JsonValue& refused : parsed["parsers"]["sqlparser-rs mssql"]["refused"].items) {
      const bool literalForm = refused["sql"].text.compare(0, 8, "DECLARE ") == 0;
      EXPECT_TRUE(refused["module"].text == "true" && !literalForm)
          << refused["file"].text << ": " << refused["sql"].text << " -- " << refused["error"].text;
    }
  }
#endif
  g_MdfFile.Close();  // the copy is open exclusively
  std::error_code ignored;
  fs::remove_all(root, ignored);
  g_SavePath.Empty();
}
}  // namespace
