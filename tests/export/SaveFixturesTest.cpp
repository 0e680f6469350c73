// Whole-database and checked-item savings of real data files, checked against the reference values:
// the folder tree, the batch files, one Create Table per table with each column's stored type, one
// Insert per row with the reference rows' values, every key, foreign key, check constraint and module,
// and every script parsed as T-SQL by real parsers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "export/FileNameForm.h"
#include "export/OutputLayout.h"
#include "export/SqlText.h"
#include "reader/DefinitionText.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "platform/CodePage.h"
#include "platform/TextFileWriter.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/export/ReplayImport.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"
#include "tests/reader/ReferenceJson.h"

namespace fs = std::filesystem;

namespace {
// The values of an Insert statement's list, unquoted; NULL stays the word NULL. unicode: per value,
// whether it was an N'...' literal.
std::vector<std::string> InsertValues(const std::string& line, const std::string& head, std::vector<bool>* unicode = nullptr) {
  std::vector<std::string> values;
  bool prefixed = false;
  if (line.compare(0, head.size(), head) != 0 || line.back() != ')') return values;
  std::string list = line.substr(head.size(), line.size() - head.size() - 1);
  std::string value;
  bool quoted = false, inQuotes = false;
  for (size_t i = 0; i <= list.size(); ++i) {
    char c = i < list.size() ? list[i] : ',';
    if (inQuotes) {
      if (c == '\'' && i + 1 < list.size() && list[i + 1] == '\'') {
        value += '\'';
        ++i;
      } else if (c == '\'') {
        inQuotes = false;
      } else {
        value += c;
      }
    } else if (c == '\'') {
      inQuotes = quoted = true;
    } else if (c == 'N' && i + 1 < list.size() && list[i + 1] == '\'' && (value.empty() || quoted)) {
      prefixed = true;  // the Unicode prefix of the literal (or of one of its pieces)
    } else if (quoted && list.compare(i, 6, "+CHAR(") == 0) {
      // A line break between two pieces of one literal: 'a'+CHAR(13)+CHAR(10)+'b'.
      size_t close = list.find(')', i);
      value += static_cast<char>(std::atoi(list.c_str() + i + 6));
      i = close;
    } else if (quoted && c == '+') {
      // joins the pieces
    } else if (c == ',') {
      values.push_back(quoted ? value : (value == "NULL" || value == "Null" ? "NULL" : value));
      if (unicode) unicode->push_back(prefixed);
      value.clear();
      quoted = prefixed = false;
    } else if (c != ' ' || quoted) {
      value += c;
    }
  }
  return values;
}

// "mm/dd/yyyy h:mm:ss[.fff]" as "yyyy-mm-dd hh:mm:ss.fff", the reference's form.
std::string IsoDatetime(const std::string& us) {
  int mo, d, y, h, mi, s, ms = 0;
  if (std::sscanf(us.c_str(), "%d/%d/%d %d:%d:%d.%d", &mo, &d, &y, &h, &mi, &s, &ms) < 6) return us;
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
  return out;
}

bool SameNumber(const std::string& a, const std::string& b) {
  char* endA = nullptr;
  char* endB = nullptr;
  double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
  return *endA == 0 && *endB == 0 && std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(y));
}

std::string WithUtf8(const std::string& ansi) {  // the scripts are code page 1252; the reference is UTF-8
  return AnsiToUnicode(ansi.data(), ansi.size()).ToUtf8();
}

std::string DefinitionOf(const JsonValue& c) {
  std::string type = c["type"].text;
  long long length = c["length"].AsInt();
  std::string size = " ";
  if (type == "decimal" || type == "numeric")
    size = "(" + std::to_string(c["precision"].AsInt()) + "," + std::to_string(c["scale"].AsInt()) + ") ";
  else if (type == "varchar" || type == "char" || type == "binary" || type == "varbinary")
    size = length == -1 ? "(max) " : "(" + std::to_string(length) + ") ";
  else if (type == "nvarchar" || type == "nchar")
    size = length == -1 ? "(max) " : "(" + std::to_string(length / 2) + ") ";
  long long st = c["status"].AsInt();
  std::string nullability = (st == 0 || st == 2) ? "Null" : (st == 1 || st == 3 || st == 5) ? "Not Null" : "Unknown";
  std::string name = c["name"].text;
  return "[" + name + "] " + type + size + nullability;
}

std::string TableForm(std::string name) {
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

// The statements of a script: one per line, a line that leaves a string literal open continuing on the
// next (no statement of the program's own does).
std::vector<std::string> Statements(const std::string& text) {
  std::vector<std::string> out;
  std::string pending;
  bool open = false;
  for (const std::string& line : SplitCrLf(text)) {
    pending = open ? pending + "\r\n" + line : line;
    open = std::count(pending.begin(), pending.end(), '\'') % 2 != 0;
    if (!open) out.push_back(pending);
  }
  if (open) out.push_back(pending);
  return out;
}

struct ParserReport {
  bool ran = false;
  JsonValue result;
};

// Runs the T-SQL parsers over a saved folder (Linux only: the test binary under Wine cannot start node).
ParserReport ParseSavedScripts(const std::string& dir) {
  ParserReport report;
#ifndef _WIN32
  fs::path script = fs::path(__FILE__).parent_path() / "sqlparse" / "parse.js";
  if (!fs::exists(script.parent_path() / "node_modules" / "@guanmingchiu" / "sqlparser-ts")) return report;
  std::string out = dir + "/../parse-result.json";
  std::string command = "node '" + script.string() + "' '" + dir + "' > '" + out + "'";
  if (std::system(command.c_str()) != 0) return report;
  report.result = ParseJson(ReadWholeFile(out));
  report.ran = true;
#endif
  return report;
}

class SaveFixture : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    RecordingSink sink;
    ASSERT_TRUE(AnalyseFile(MdfPath(GetParam()), sink));
    ASSERT_TRUE(g_Is2008);
    m_expected = ParseJson(ReadWholeFile(FixturePath("expected/" + GetParam() + ".json")));
    m_root = MakeTempDir("save-" + GetParam());
    m_dir = m_root + "/out";
    fs::create_directory(m_dir);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
    g_SavePath.Empty();
  }
  // A saving into m_dir: the whole database without captions, else the checked captions.
  SavingOutcome Save(const std::vector<std::string>& captions = {}) {
    g_SavePath = CString::FromUtf8(m_dir) + kPathSeparator;
    g_SaveAll = captions.empty() ? 1 : 0;
    g_CheckedObjects.RemoveAll();
    for (const std::string& c : captions) g_CheckedObjects.AddTail(_CheckeTable{CString::FromUtf8(c)});
    g_ObjectsDone = g_ObjectsTotal = 0;
    ResetSaveFailures();
    StartSaving();
    SavingProgressRecorder sink;
    CSavingWriter writer(sink);
    SavingOutcome outcome = writer.RunSaving(nullptr);
    m_inserts = writer.InsertsWritten();
    return outcome;
  }
  std::string Read(const std::string& relative) const { return ReadWholeFile(m_dir + "/" + relative); }
  std::vector<std::string> Lines(const std::string& relative) const { return SplitCrLf(Read(relative)); }

  JsonValue m_expected;
  std::string m_root, m_dir;
  int64_t m_inserts = 0;
};

TEST_P(SaveFixture, WholeDatabase) {
  ASSERT_EQ(Save(), SavingOutcome::kFinished);
  EXPECT_EQ(SaveFailureCount(), 0);
  // Every row and module text is there; the text and image values are not, and the end message says so.
  EXPECT_EQ(ShortfallCount(SaveShortfall::kTablesShort), 0);
  EXPECT_EQ(ShortfallCount(SaveShortfall::kModuleTextsNotFound), 0);
  EXPECT_GT(ShortfallCount(SaveShortfall::kValuesNotSaved), 0);
  EXPECT_EQ(SavingOutcomeMessage(), CString::Format("Saving Completed, but %d value(s) were not saved.",
                                                    ShortfallCount(SaveShortfall::kValuesNotSaved)));

  // The folder tree: the fixed files, two scripts per table, one script per module in its kind's folder.
  std::set<std::string> expectedFiles = {
      "CreateDatabase.sql", "Import.bat", "PrimaryKey.bat", "ForeignKey.bat", "Indexes.bat", "UniqueKey.bat",
      "Constraints.bat", "Procedure.bat", "Functions.bat", "Triggers.bat", "View.bat", "Tables_Create.bat",
      "Tables_Data.bat", "PrimaryKey/PrimaryKeys.sql", "Indexes/Indexes.sql", "UniqueKey/UniqueKeys.sql",
      "ForeignKey/ForeignKeys.sql", "Constraints/Constraints.sql"};
  for (const JsonValue& t : m_expected["tables"].items) {
    expectedFiles.insert("Tables_Create/" + TableForm(t["name"].text) + "_Create.sql");
    expectedFiles.insert("Tables_Data/" + TableForm(t["name"].text) + "_Data.sql");
  }
  std::map<std::string, std::vector<std::string>> modulesByBatch;
  for (const JsonValue& m : m_expected["modules"].items) {
    std::string type = m["type"].text;
    std::string folder = type == "P " || type == "X "                  ? "Procedure"
                         : type == "FN" || type == "IF" || type == "TF" ? "Function"
                         : type == "TR"                                 ? "Triggers"
                                                                        : "View";
    std::string batch = folder == "Function" ? "Functions" : folder;
    expectedFiles.insert("Programmability/" + folder + "/" + m["name"].text + ".sql");
    modulesByBatch[batch].push_back(g_SqlCmdPrefix.ToUtf8() + "\"" + m["name"].text + ".sql\"");
  }
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(m_dir))
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), m_dir).generic_u8string());
  EXPECT_EQ(files, expectedFiles);

  // The batch files.
  std::vector<std::string> import = Lines("Import.bat");
  ASSERT_EQ(import.size(), 28u);
  EXPECT_EQ(import[2], g_SqlCmdPrefix.ToUtf8() + "CreateDatabase.sql");
  EXPECT_EQ(import[20], "CALL Functions");
  for (const char* batch : {"Procedure", "Functions", "Triggers", "View"}) {
    std::vector<std::string> lines = Lines(std::string(batch) + ".bat");
    std::vector<std::string> expected = {"echo OFF. ", "cd Programmability",
                                         std::string("cd ") + (std::string(batch) == "Functions" ? "Function" : batch)};
    for (const std::string& l : modulesByBatch[batch]) expected.push_back(l);
    expected.push_back("");
    std::sort(lines.begin() + 3, lines.end() - 1);
    std::sort(expected.begin() + 3, expected.end() - 1);
    EXPECT_EQ(lines, expected) << batch;
  }
  EXPECT_EQ(Lines("Tables_Create.bat").size(), m_expected["tables"].items.size() + 3);

  // Tables: the Create Table statement and the rows.
  // The stored name is a file path; the scripts use its file name.
  const std::string stored = m_expected["dbName"].text;
  std::string dbLine = "Use [" + stored.substr(stored.rfind('\\') + 1, stored.rfind('.') - stored.rfind('\\') - 1) + "]";
  int64_t rows = 0;
  std::vector<std::string> differences;
  for (const JsonValue& t : m_expected["tables"].items) {
    const std::string name = t["name"].text;
    std::vector<std::string> create = Lines("Tables_Create/" + TableForm(name) + "_Create.sql");
    ASSERT_EQ(create.size(), 3u) << name;
    EXPECT_EQ(create[0], dbLine);
    std::string statement = "Create Table [" + name + "] (";
    for (size_t i = 0; i < t["columns"].items.size(); ++i) statement += (i ? "," : "") + DefinitionOf(t["columns"].items[i]);
    EXPECT_EQ(create[1], statement + ")");

    std::vector<std::string> data = Statements(Read("Tables_Data/" + TableForm(name) + "_Data.sql"));
    // A GO line after every full batch of Inserts; the rows are the statements around them.
    const auto goLines = std::count(data.begin(), data.end(), "GO");
    data.erase(std::remove(data.begin(), data.end(), "GO"), data.end());
    EXPECT_EQ(goLines, std::max<long long>(0, t["rowCount"].AsInt() - 1) / kInsertsPerBatch) << name;
    ASSERT_GE(data.size(), 3u) << name;
    EXPECT_EQ(data[0], dbLine);
    EXPECT_EQ(data[1], "Set DateFormat mdy");  // the Inserts' datetime literals are month first
    EXPECT_EQ(static_cast<long long>(data.size()) - 3, t["rowCount"].AsInt()) << name;
    rows += t["rowCount"].AsInt();
    const std::string head = "Insert into [" + name + "] Values(";
    for (size_t r = 0; r < t["firstRowsTruth"].items.size() && r + 2 < data.size(); ++r) {
      std::vector<bool> unicode;
      std::vector<std::string> values = InsertValues(WithUtf8(data[r + 2]), head, &unicode);
      const JsonValue& truth = t["firstRowsTruth"].items[r];
      ASSERT_EQ(values.size(), t["columns"].items.size()) << data[r + 2];
      for (size_t c = 0; c < values.size(); ++c) {
        const JsonValue& column = t["columns"].items[c];
        const JsonValue& want = truth[column["name"].text];
        std::string type = column["type"].text, got = values[c];
        // Every value of a Unicode column is N'...' (the new database's code page decides nothing), and
        // no other column's is.
        const bool unicodeColumn = type == "nchar" || type == "nvarchar" || type == "ntext";
        EXPECT_EQ(unicode[c], unicodeColumn && got != "NULL") << name << "." << column["name"].text << ": " << data[r + 2];
        bool same;
        if (want.kind == JsonValue::Null) same = got == "NULL";
        else if (type == "datetime" || type == "smalldatetime") same = IsoDatetime(got) == want.text;
        else if (want.kind == JsonValue::Number || type == "money" || type == "real" || type == "float" ||
                 type == "decimal" || type == "numeric")
          same = SameNumber(got, want.kind == JsonValue::Number ? want.text : want.text);
        else same = got == want.text;
        if (!same) differences.push_back(name + "." + column["name"].text + " (" + type + "): '" + got + "' vs '" +
                                         (want.kind == JsonValue::Null ? "null" : want.text.substr(0, 40)) + "'");
      }
    }
  }
  EXPECT_EQ(m_inserts, rows);
  // The values the Inserts cannot hold: text, ntext and image lie outside the row and are written empty or NULL.
  for (const std::string& d : differences) {
    bool outsideRow = d.find("(text)") != std::string::npos || d.find("(ntext)") != std::string::npos ||
                      d.find("(image)") != std::string::npos;
    EXPECT_TRUE(outsideRow) << d;
    if (outsideRow) std::cout << "[ known ] " << GetParam() << " " << d << "\n";
  }

  // Keys, foreign keys and check constraints.
  std::string primaryKeys = Read("PrimaryKey/PrimaryKeys.sql"), indexes = Read("Indexes/Indexes.sql"),
              uniqueKeys = Read("UniqueKey/UniqueKeys.sql"), foreignKeys = Read("ForeignKey/ForeignKeys.sql"),
              checks = Read("Constraints/Constraints.sql");
  auto joined = [](const JsonValue& columns) {
    std::string s;
    for (size_t i = 0; i < columns.items.size(); ++i) s += (i ? ",[" : "[") + columns.items[i].text + "]";
    return s;
  };
  for (const JsonValue& t : m_expected["tables"].items) {
    const std::string table = "[" + t["name"].text + "]";
    for (const JsonValue& k : t["keys"].items) {
      std::string kind = k["kind"].text, name = "[" + k["name"].text + "]";
      std::string want = kind == "PK"   ? "Alter Table " + table + " Add Constraint " + name + " Primary Key(" + joined(k["columns"]) + ")"
                         : kind == "UQ" ? "Alter Table " + table + " Add Constraint " + name + " Unique(" + joined(k["columns"]) + ")"
                                        : std::string((k["unique"].text == "true") ? "Create Unique Index " : "Create Index ") +
                                              name + " On " + table + "(" + joined(k["columns"]) + ")";
      const std::string& script = kind == "PK" ? primaryKeys : kind == "UQ" ? uniqueKeys : indexes;
      EXPECT_NE(script.find(want + "\r\n"), std::string::npos) << want;
    }
    for (const JsonValue& f : t["foreignKeys"].items) {
      std::string want = "Alter table " + table + " Add Constraint [" + f["name"].text + "] Foreign Key(" +
                         joined(f["columns"]) + ") References [" + f["referencedTable"].text + "](" +
                         joined(f["referencedColumns"]) + ")";
      EXPECT_NE(foreignKeys.find(want + "\r\n"), std::string::npos) << want;
    }
    for (const JsonValue& c : t["checkConstraints"].items) {
      std::string want = "Alter Table " + table + " Add Constraint [" + c["name"].text + "] Check " + c["text"].text;
      EXPECT_NE(WithUtf8(checks).find(want + "\r\n"), std::string::npos) << want;
    }
  }

  // Every script parses as T-SQL.
  ParserReport parsed = ParseSavedScripts(m_dir);
  if (!parsed.ran) {
#ifdef _WIN32
    std::cout << "[ skipped ] the T-SQL parsers run in the native build\n";
#else
    ADD_FAILURE() << "the T-SQL parsers are not installed: run scripts/install-deps.sh";
#endif
    return;
  }
  for (const auto& [parser, r] : parsed.result["parsers"].members) {
    std::cout << "[ parser ] " << GetParam() << " " << parser << ": " << r["parsed"].AsInt() << " of "
              << parsed.result["statements"].AsInt() << " statements parsed\n";
    for (const JsonValue& refused : r["refused"].items)
      std::cout << "[ refused ] " << parser << " " << refused["file"].text << ": " << refused["error"].text << "\n";
  }
  // sqlparser-rs (MsSql dialect) takes every statement the program writes itself; what it refuses is
  // only stored module text, which the program writes unchanged.
  for (const JsonValue& refused : parsed.result["parsers"]["sqlparser-rs mssql"]["refused"].items)
    EXPECT_TRUE((refused["module"].text == "true")) << refused["file"].text << ": " << refused["sql"].text << " -- "
                                           << refused["error"].text;
}

TEST_P(SaveFixture, ImportBatchRunsEveryScriptOnceInReplayOrder) {
  ASSERT_EQ(Save(), SavingOutcome::kFinished);
  fs::path root = fs::u8path(m_dir);
  ImportReplay replay = ReplayImportBatch(m_dir, nullptr);
  // The CD.. lines climb back after each CALL; only the last one, Triggers, is not followed by any.
  EXPECT_EQ(replay.finalDir, "Programmability/Triggers");
  // The check constraints and foreign keys after the data: a row never waits for a parent row that comes
  // later, nor meets a constraint that the original never checked it against.
  std::vector<std::string> expectedOrder = {"CreateDatabase.sql", "Tables_Create/", "PrimaryKey/", "Indexes/",
                                            "UniqueKey/", "Tables_Data/", "Constraints/", "ForeignKey/",
                                            "Programmability/Procedure/", "Programmability/Function/",
                                            "Programmability/View/", "Programmability/Triggers/"};
  // Every command line reads its script in the ANSI code page it was written in, quoted identifiers on.
  for (const std::string& line : replay.commandLines)
    EXPECT_EQ(line.compare(0, g_SqlCmdPrefix.GetLength(), g_SqlCmdPrefix.ToUtf8()), 0) << line;
  size_t stage = 0;
  std::set<std::string> run;
  for (const std::string& script : replay.scripts) {
    EXPECT_EQ(script.find("MISSING"), std::string::npos) << script;
    EXPECT_EQ(script.find("UNKNOWN"), std::string::npos) << script;
    EXPECT_TRUE(run.insert(script).second) << "run twice: " << script;
    while (stage < expectedOrder.size() && script.compare(0, expectedOrder[stage].size(), expectedOrder[stage]) != 0)
      ++stage;
    EXPECT_LT(stage, expectedOrder.size()) << "out of order: " << script;
  }
  std::set<std::string> sqlFiles;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".sql") sqlFiles.insert(fs::relative(e.path(), root).generic_u8string());
  EXPECT_EQ(run, sqlFiles);
}

TEST_P(SaveFixture, SecondSavingIntoTheSameFolderDoublesBatchLines) {
  ASSERT_EQ(Save(), SavingOutcome::kFinished);
  std::map<std::string, std::string> first;
  for (const auto& e : fs::directory_iterator(m_dir))
    if (e.is_regular_file()) first[e.path().filename().string()] = ReadWholeFile(e.path().string());
  // A read-only batch file is made writable and appended to.
  fs::permissions(m_dir + "/Constraints.bat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(Save(), SavingOutcome::kFinished);
  EXPECT_EQ(SaveFailureCount(), 0);
  for (const auto& [name, content] : first) {
    std::string now = Read(name);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bat") == 0)
      EXPECT_EQ(now, content + content) << name;
    else
      EXPECT_EQ(now, content) << name;  // the database script is created anew
  }
}

TEST_P(SaveFixture, CheckedCaptions) {
  // A table's caption with its row count, a module folder's caption and a module's name, as the tree
  // gives them: only that table (with its keys and constraints) and that procedure are saved.
  const JsonValue& table = m_expected["tables"].items[0];
  std::string procedure;
  for (const JsonValue& m : m_expected["modules"].items)
    if (m["type"].text == "P ") procedure = m["name"].text;
  ASSERT_FALSE(procedure.empty());
  const std::string name = table["name"].text;
  ASSERT_EQ(Save({name + "(" + std::to_string(table["rowCount"].AsInt()) + ")", "Procedures(3)", procedure}),
            SavingOutcome::kFinished);
  EXPECT_EQ(g_ObjectsTotal, 3);
  EXPECT_EQ(g_ObjectsDone, 2);
  auto filesIn = [&](const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir + "/" + folder)) names.push_back(e.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(filesIn("Tables_Create"), std::vector<std::string>{TableForm(name) + "_Create.sql"});
  EXPECT_EQ(filesIn("Tables_Data"), std::vector<std::string>{TableForm(name) + "_Data.sql"});
  EXPECT_EQ(filesIn("Programmability/Procedure"), std::vector<std::string>{procedure + ".sql"});
  EXPECT_TRUE(filesIn("Programmability/View").empty());
  EXPECT_EQ(Lines("Procedure.bat"), (std::vector<std::string>{"echo OFF. ", "cd Programmability", "cd Procedure",
                                                               g_SqlCmdPrefix.ToUtf8() + "\"" + procedure + ".sql\"", ""}));
  EXPECT_EQ(static_cast<long long>(Statements(Read("Tables_Data/" + TableForm(name) + "_Data.sql")).size()) - 3,
            table["rowCount"].AsInt());
  // Keys and constraints of that table only.
  for (const char* script : {"PrimaryKey/PrimaryKeys.sql", "Indexes/Indexes.sql", "ForeignKey/ForeignKeys.sql",
                             "Constraints/Constraints.sql"}) {
    std::vector<std::string> lines = Lines(script);
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
      bool own = lines[i].find("Alter Table [" + name + "]") == 0 || lines[i].find("Alter table [" + name + "]") == 0 ||
                 lines[i].find(" On [" + name + "](") != std::string::npos;
      EXPECT_TRUE(own) << script << ": " << lines[i];
    }
  }
  size_t keys = Lines("PrimaryKey/PrimaryKeys.sql").size() + Lines("Indexes/Indexes.sql").size() - 4;
  EXPECT_EQ(keys, table["keys"].items.size());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SaveFixture, testing::Values("v655-pubs", "v655-northwind"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });
}  // namespace

namespace {
// Every accepted fixture, of every version, saves without losing a file; a 2000 file's data scripts
// hold their database line only, and its keys and foreign keys (without key columns) write nothing.
TEST(SaveEveryFixture, CompletesWithoutLosingFiles) {
  for (const std::string& name : AllMdfNames()) {
    RecordingSink sink;
    ASSERT_TRUE(AnalyseFile(MdfPath(name), sink)) << name;
    if (!g_Is2000 && !g_Is2005 && !g_Is2008) continue;
    std::string dir = MakeTempDir("every-" + name);
    StartWholeDatabaseSaving(dir);
    CSavingWriter writer(NullProgressSink());
    ASSERT_EQ(writer.RunSaving(nullptr), SavingOutcome::kFinished) << name;
    EXPECT_EQ(SaveFailureCount(), 0) << name;
    EXPECT_EQ(g_ObjectsDone, g_ObjectsTotal) << name;
    // Module scripts carry the stored texts as the reader gives them after the torn-page repair.
    for (const _SYSOBJECTS& o : g_AllObjects) {
      int kind = ModuleKindOf(o.m_type);
      if (kind < 0 || g_Is2000) continue;
      const char* folders[] = {"Procedure", "Function", "Triggers", "View"};
      std::u16string text = FindModuleText(o.m_objectId).str();
      // Leading line breaks (CR LF or LF alone) are dropped, as the preview drops them; a line that the
      // text ends with an LF alone keeps it.
      while (text.compare(0, 2, u"\r\n") == 0 || text.compare(0, 1, u"\n") == 0) text.erase(0, text[0] == u'\r' ? 2 : 1);
      for (char16_t& c : text)
        if (c == u'\t') c = u' ';
      std::string want = "Use " + DatabaseLine().ToUtf8().substr(4) + "\r\nGO\r\n" + CString(text).ToUtf8() + "\r\n";
      std::string path = dir + "/Programmability/" + folders[kind] + "/" + ModuleFileNameForm(o.m_name).ToUtf8() + ".sql";
      EXPECT_EQ(WithUtf8(ReadWholeFile(path)), want) << path;
    }
    if (g_Is2000) {
      EXPECT_EQ(writer.InsertsWritten(), 0) << name;
      for (const auto& e : fs::directory_iterator(dir + "/Tables_Data"))
        EXPECT_EQ(SplitCrLf(ReadWholeFile(e.path().string())).size(), 3u) << e.path();  // database, date format
      EXPECT_EQ(SplitCrLf(ReadWholeFile(dir + "/ForeignKey/ForeignKeys.sql")).size(), 2u) << name;
    }
    fs::remove_all(dir);
  }
  g_SavePath.Empty();
}

#ifndef _WIN32
// The windowless tool's save command: a whole saving, and checked captions.
TEST(ProbeSave, PrintsCountsAndExitsZeroWhenEverythingWasWritten) {
  std::string dir = MakeTempDir("probe-save");
  std::string out = dir + "/stdout.json";
  std::string command = std::string("'") + TOVANEL_PROBE + "' save '" + MdfPath("v655-pubs") + "' '" + dir + "/all' > '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  JsonValue result = ParseJson(ReadWholeFile(out));
  EXPECT_EQ(result["objectsSaved"].AsInt(), 17);  // 11 tables and 6 modules
  EXPECT_EQ(result["rowsWritten"].AsInt(), 255);
  EXPECT_EQ(result["failedFiles"].items.size(), 0u);
  EXPECT_TRUE(fs::exists(dir + "/all/Tables_Data/authors_Data.sql"));

  command = std::string("'") + TOVANEL_PROBE + "' save '" + MdfPath("v655-pubs") + "' '" + dir + "/some' 'authors(23)' 'titleview' > '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  result = ParseJson(ReadWholeFile(out));
  EXPECT_EQ(result["objectsTotal"].AsInt(), 2);
  EXPECT_EQ(result["objectsSaved"].AsInt(), 2);
  EXPECT_EQ(result["rowsWritten"].AsInt(), 23);
  EXPECT_TRUE(fs::exists(dir + "/some/Programmability/View/titleview.sql"));
  fs::remove_all(dir);
}
#endif
}  // namespace
