// Savings replayed in Import.bat's order against a model of the server (ReplayServer.h): every row the
// saving wrote must arrive, and what cannot be restored must be told by the end message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

#include "browser/ObjectTreeModel.h"
#include "browser/RecordDecoder.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "platform/CodePage.h"
#include "platform/TextFileWriter.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/export/ReplayImport.h"
#include "tests/export/ReplayServer.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/reader/ReferenceJson.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {
// The sum is taken from the global g_UserTables at the moment of the call. The tests hold it
// against the rows written or inserted to see whether any were lost on the way.
int64_t TreeRows() {
  int64_t rows = 0;
  for (const _SYSOBJECTS& t : g_UserTables) rows += TreeRowCount(t.m_objectId);
  return rows;
}

// The expectations compare totals, so these lines are where a failing run shows which script lost
// which object or row, and why.
void Print(const std::string& fixture, const ReplayServer& server) {
  std::cout << "[ replay ] " << fixture << ": " << server.rowsInserted << " rows inserted, " << server.rowsRefused
            << " refused, " << server.modulesCreated << " modules created, " << server.checksLeftOut
            << " check constraints left out\n";
  for (const ReplayServer::Refusal& r : server.notCreated)
    std::cout << "[ not created ] " << fixture << " " << r.script << ": " << r.what << ": " << r.reason << "\n";
  for (const ReplayServer::Refusal& r : server.refusedRows)
    std::cout << "[ refused ] " << fixture << " " << r.script << ": " << r.what << ": " << r.reason << "\n";
}

// Each fixture goes the whole way: analyse, save to a folder, replay that folder into a model
// server of its own, then compare rows, objects, dates and the end message with what came out.
TEST(Replay, EveryAcceptedFixtureGetsBackEveryRowWritten) {
  for (const std::string& name : AllMdfNames()) {
    RecordingSink sink;
    // ASSERT leaves the whole test, so the first file that cannot be analysed also stops the
    // fixtures after it.
    ASSERT_TRUE(AnalyseFile(MdfPath(name), sink)) << name;
    if (!g_Is2000 && !g_Is2005 && !g_Is2008) continue;
    std::string dir = MakeTempDir("replay-" + name);
    int64_t written = SaveWholeDatabase(dir);
    // A new server for each fixture keeps the counts and refusals of one saving out of the next.
    ReplayServer server;
    ImportReplay replay = ReplayImportBatch(dir, &server);
    Print(name, server);
    EXPECT_EQ(server.rowsRefused, 0) << name;
    // Zero refusals alone would also hold if a data script were never run. Matching the writer's
    // own count with the model's catches rows that vanish without a refusal.
    EXPECT_EQ(server.rowsInserted, written) << name;
    // find gives 0 when the entry starts with the mark, so a script that merely has MISSING or
    // UNKNOWN further on in its name passes.
    for (const std::string& script : replay.scripts)
      EXPECT_TRUE(script.find("MISSING") != 0 && script.find("UNKNOWN") != 0) << name << " " << script;
    // Every table, key, index, foreign key and module arrives (each one that fails is named above); only a
    // module whose text the file does not give (all of a 2000 file) is not created.
    for (const ReplayServer::Refusal& r : server.notCreated) {
      // rfind with position 0 can match only at the start, which makes this a prefix test.
      EXPECT_EQ(r.what.rfind("module ", 0), 0u) << name << " " << r.script << ": " << r.what << ": " << r.reason;
      EXPECT_EQ(r.reason, "no module text") << name << " " << r.script;
    }
    // The datetime values arrive as the moments they were, not with day and month swapped.
    const JsonValue expected = ParseJson(ReadWholeFile(FixturePath("expected/" + name + ".json")));
    const std::string database = ScriptDatabaseName().ToUtf8();
    int compared = 0;
    for (const JsonValue& t : expected["tables"].items)
      for (const JsonValue& column : t["columns"].items) {
        if (column["type"].text != "datetime" && column["type"].text != "smalldatetime") continue;
        std::vector<std::string> stored = server.StoredValues(database, t["name"].text, column["name"].text);
        // Rows are paired by position, so both sides must be in the same order. The loop ends with
        // the shorter side, as the expected file holds only the first rows of a table.
        for (size_t r = 0; r < stored.size() && r < t["firstRowsTruth"].items.size(); ++r, ++compared) {
          const JsonValue& want = t["firstRowsTruth"].items[r][column["name"].text];
          EXPECT_EQ(stored[r], want.kind == JsonValue::Null ? "NULL" : want.text)
              << name << " " << t["name"].text << "." << column["name"].text << " row " << r;
        }
      }
    if (g_Is2005 || g_Is2008) std::cout << "[ dates ] " << name << ": " << compared << " datetime values compared\n";
    // Whatever the replay cannot restore, the end message tells.
    bool lost = !server.notCreated.empty() || server.checksLeftOut > 0 || server.rowsInserted < TreeRows();
    // The check goes one way only: a loss must not be told as success, but a replay without loss
    // puts no demand on the message here.
    if (lost) {
      EXPECT_NE(SavingOutcomeMessage(), CString("Saving Completed Successfully.")) << name;
    }
    std::cout << "[ message ] " << name << ": " << SavingOutcomeMessage().ToUtf8() << "\n";
    fs::remove_all(dir);
  }
  // The path is a global and the folders it could point to are gone by now, so it is cleared
  // before another test runs.
  g_SavePath.Empty();
}
}  // namespace

namespace {
// The model itself: each case runs a few scripts and must be refused (or taken) as a server would.
struct ModelCase {
  const char* what;
  // The scripts of a case run in order against one server, so a later script meets the tables,
  // keys and rows the earlier ones left behind.
  std::vector<std::vector<std::string>> scripts;  // each after "Use [D]"; a script starting with "!" runs
                                                  // with the command line's flags in place of the prefix
  int inserted;
  // Counts rows only. A key, index or module that fails is looked for through notCreated instead.
  int refused;
  const char* notCreated;  // a reason that must be among the objects not created; "" for none at all
  const char* flags = nullptr;  // command line options in place of the saving's prefix
};

// Each case gets its own folder and server, creates database [D], runs its scripts through the
// model's command line entry and then compares three results: rows inserted, rows refused and the
// reasons of objects not created.
TEST(ReplayServerModel, RefusesWhatTheServerRefuses) {
  // The three characters of [c] decide the length cases: 'abcd' and 'ab'+CHAR(10)+'c' are four
  // long and refused, while 'abc   ' is taken because only blanks go past the limit.
  const std::string table = "Create Table [T] ([a] int Not Null,[b] nvarchar(max) Not Null,[c] varchar(3) Null)";
  // [u] is nullable on purpose: it cannot carry a primary key, and under a unique index a second
  // NULL counts as a duplicate.
  const std::string parent = "Create Table [P] ([id] int Not Null,[u] int Null)";
  const std::string parentKey = "Alter Table [P] Add Constraint [PK_P] Primary Key([id])";
  // Kept as a statement of its own so that cases can place it before the rows, where a child
  // without its parent is refused, or after them, where the rows are checked together.
  const std::string fk = "Alter table [T] Add Constraint [FK_T] Foreign Key([a]) References [P]([id])";
  // The counts cover a whole case. In the GO case the unreadable Insert takes the readable one in
  // its batch with it, so 2 and 3 are refused while 1, 4 and 5 arrive: 3 inserted, 2 refused.
  const ModelCase cases[] = {
      {"NOT NULL takes '' and refuses Null", {{table, "Insert into [T] Values(1,'',NULL)", "Insert into [T] Values(2,Null,NULL)"}}, 1, 1, ""},
      {"a string of pieces", {{table, "Insert into [T] Values(1,N'a'+NCHAR(20013)+CHAR(13)+CHAR(10)+N'b','a'+'b')",
                                "Insert into [T] Values(2,N'x','ab'+CHAR(10)+'c')"}}, 1, 1, ""},
      {"a string longer than its column", {{table, "Insert into [T] Values(1,N'x','abcd')", "Insert into [T] Values(1,N'x','abc   ')"}}, 1, 1, ""},
      {"duplicate primary key, and NULL in a nullable unique index twice",
       {{parent, parentKey, "Create Unique Index [U] On [P]([u])", "Insert into [P] Values(1,NULL)",
         "Insert into [P] Values(1,5)", "Insert into [P] Values(2,NULL)"}}, 1, 2, ""},
      {"primary key on a nullable column", {{parent, "Alter Table [P] Add Constraint [PK_U] Primary Key([u])"}}, 0, 0, "nullable"},
      {"a foreign key before its parent rows refuses the child",
       {{parent, parentKey, table, fk}, {"Insert into [T] Values(1,'',NULL)", "Insert into [P] Values(1,NULL)"}}, 1, 1, ""},
      {"a foreign key after the rows takes them",
       {{parent, parentKey, table}, {"Insert into [T] Values(1,'',NULL)", "Insert into [P] Values(1,NULL)"}, {fk}}, 2, 0, ""},
      {"a foreign key the rows violate fails alone", {{parent, parentKey, table}, {"Insert into [T] Values(9,'',NULL)"}, {fk}}, 1, 0, "conflict"},
      {"a foreign key without a candidate key", {{parent, table, fk}}, 0, 0, "candidate key"},
      {"a day-first login refuses a 13th month and takes the rest",
       {{"Create Table [D] ([d] datetime Null)", "Insert into [D] Values('07/16/1996 0:00:00')", "Insert into [D] Values('07/04/1996 0:00:00')"}}, 1, 1, ""},
      {"Set DateFormat mdy reads month first",
       {{"Create Table [D] ([d] smalldatetime Null)", "Set DateFormat mdy", "Insert into [D] Values('07/16/1996 0:00:00')"}}, 1, 0, ""},
      {"Check with nothing after it: the script runs nothing",
       {{parent}, {"Alter Table [P] Add Constraint [CK] Check ", "Insert into [P] Values(1,NULL)"}}, 0, 1, "expression"},
      {"a comment line is no statement", {{parent, "-- Check constraint [CK] on [P] left out: why", "Insert into [P] Values(1,NULL)"}}, 1, 0, ""},
      {"a value for a timestamp column", {{"Create Table [S] ([t] timestamp Null,[v] varbinary(2) Not Null)",
                                           "Insert into [S] Values(DEFAULT,0x0102)", "Insert into [S] Values(0x01,0x)",
                                           "Insert into [S] Values(DEFAULT,'ab')"}}, 1, 2, ""},
      {"a key column of type max", {{table, "Create Index [I] On [T]([b])"}}, 0, 0, "invalid for use as a key"},
      {"accents without -f", {{parent, "Insert into [P] Values(1,NULL)", "-- caf\xC3\xA9"}}, 0, 1, "code page", "-S localhost -I"},
      {"double-quoted names without -I", {{"!module"}}, 0, 0, "quoted identifiers", "-S localhost -f 1252"},
      {"a GO line ends a batch: an Insert the server cannot read loses only its own batch",
       {{parent, "Insert into [P] Values(1,NULL)", "GO", "Insert into [P] Values(2,NULL)", "Insert into [P] Values(3,",
         " go\t", "Insert into [P] Values(4,NULL)\nGO\nInsert into [P] Values(5,NULL)"}}, 3, 2, ""},
      {"a bare nan is no literal: the batch runs nothing",
       {{"Create Table [R] ([r] real Not Null)"}, {"Insert into [R] Values(1.5)", "Insert into [R] Values(nan)"}}, 0, 2, ""},
      {"a CAST is read as its type reads the literal",
       {{"Create Table [V] ([v] sql_variant Null)", "Insert into [V] Values(CAST('07/16/1996 0:00:00' AS datetime))"},
        {"Set DateFormat mdy", "Insert into [V] Values(CAST('07/16/1996 0:00:00' AS datetime))",
         "Insert into [V] Values(CAST(N'x' AS nvarchar(1)))", "Insert into [V] Values(CAST(N'xy' AS nvarchar(1)))",
         "Insert into [V] Values(CAST(1 AS nosuch))"}}, 2, 3, ""},
  };
  for (const ModelCase& c : cases) {
    std::string dir = MakeTempDir("model");
    ReplayServer server;
    // A case with flags builds its command line from nothing but those flags, so an option it
    // leaves out, such as -f or -I, is really absent. The other cases use the prefix of the saving
    // itself.
    const std::string prefix = c.flags ? std::string("sqlcmd ") + c.flags + " -i " : g_SqlCmdPrefix.ToUtf8();
    // The text is turned into the ANSI code page before it is written, so an accent reaches the
    // model as it would stand in a saved script. A failing ASSERT in here leaves only the lambda,
    // not the test.
    auto run = [&](const std::string& name, const std::string& text) {
      ASSERT_TRUE(WriteNewFile(CString::FromUtf8(dir + "/" + name), UnicodeToAnsi(CString::FromUtf8(text))));
      server.RunCommand(prefix + name, dir + "/" + name, name);
    };
    // This must run first, since the scripts that follow open with Use [D].
    run("CreateDatabase.sql", "USE master\r\nCreate Database [D]\r\n");
    int n = 0;
    for (const std::vector<std::string>& script : c.scripts) {
      // The alias in double quotes is what needs -I. The view stands behind a GO because CREATE
      // VIEW has to be the first statement of its batch.
      if (script[0] == "!module") {
        fs::create_directories(dir + "/Programmability/View");
        run("Programmability/View/v.sql", "Use [D]\r\nGO\r\nCREATE VIEW v AS SELECT 1 AS \"one\"\r\n");
        continue;
      }
      // Without a GO line the whole script is one batch, Use line included, so one statement that
      // cannot be parsed also costs the rows written beside it.
      std::string text = "Use [D]\r\n";
      for (const std::string& line : script) text += line + "\r\n";
      run("s" + std::to_string(n++) + ".sql", text);
    }
    EXPECT_EQ(server.rowsInserted, c.inserted) << c.what;
    EXPECT_EQ(server.rowsRefused, c.refused) << c.what;
    std::string reasons;
    for (const ReplayServer::Refusal& r : server.notCreated) reasons += r.what + ": " + r.reason + "\n";
    // A given reason may stand anywhere in the joined text, but an empty one demands that nothing
    // at all was refused, so an unexpected failure in another case's setup is noticed.
    if (*c.notCreated) EXPECT_NE(reasons.find(c.notCreated), std::string::npos) << c.what << "\n" << reasons;
    else EXPECT_EQ(reasons, "") << c.what;
    fs::remove_all(dir);
  }
}

// Views and functions are bound to the objects they name when they are created; procedures and triggers
// when they run.
TEST(ReplayServerModel, AViewOrFunctionNamingAModuleNotYetCreatedIsRefused) {
  std::string dir = MakeTempDir("model-modules");
  fs::create_directories(dir + "/Programmability/View");
  ReplayServer server;
  // Each module is a script of its own, with GO after the Use line so that the CREATE opens its
  // batch. The file name is also the key by which the refusals are compared below.
  auto run = [&](const std::string& name, const std::string& text) {
    const std::string path = dir + "/Programmability/View/" + name + ".sql";
    ASSERT_TRUE(WriteNewFile(CString::FromUtf8(path), "Use [D]\r\nGO\r\n" + text + "\r\n"));
    server.RunCommand(g_SqlCmdPrefix.ToUtf8() + name, path, "Programmability/View/" + name + ".sql");
  };
  // T exists before the first module, which leaves [Base] as the one name in Early that cannot be
  // found.
  ASSERT_TRUE(WriteNewFile(CString::FromUtf8(dir + "/c.sql"),
                           "USE master\r\nCreate Database [D]\r\nGO\r\nUse [D]\r\nCreate Table [T] ([a] int Null)\r\n"));
  server.RunCommand(g_SqlCmdPrefix.ToUtf8() + "c.sql", dir + "/c.sql", "c.sql");
  // Base is created four scripts later, too late for this view.
  run("Early", "CREATE VIEW [Early] AS SELECT a FROM [dbo].[Base] JOIN T ON 1=1");
  // Early was refused, so the view built on it has to fail as well: one wrong place in the order
  // spreads to what depends on it.
  run("OnEarly", "CREATE VIEW OnEarly AS\nSELECT * FROM Early");
  run("Proc", "CREATE PROCEDURE Proc AS EXEC LaterProc");
  // Base occurs here only in a string, a line comment and a block comment. A search for names that
  // did not skip all three would refuse this view, because Base does not exist yet.
  run("Quiet", "CREATE VIEW Quiet AS SELECT 'Base' AS x -- Base\n/* Base */");
  // Lower-case keywords and an undelimited name behind its schema must still register as Base, or
  // Fine below would be refused.
  run("Base", "create view dbo.Base as select 1 as a");
  run("AfterRefused", "CREATE FUNCTION dbo.AfterRefused() RETURNS TABLE AS RETURN SELECT * FROM OnEarly");
  run("Fine", "CREATE VIEW Fine AS SELECT * FROM Base");
  run("LaterProc", "CREATE PROCEDURE LaterProc AS SELECT 1");
  // Keyed by script, so the comparison does not depend on the order of the refusals. Since the
  // maps must be equal, a refused module that is not listed fails the test too.
  std::map<std::string, std::string> refused;
  for (const ReplayServer::Refusal& r : server.notCreated) refused[r.script] = r.reason;
  EXPECT_EQ(refused, (std::map<std::string, std::string>{
                         {"Programmability/View/Early.sql", "invalid object name [base]: created before it"},
                         {"Programmability/View/OnEarly.sql", "invalid object name [early]: created before it"},
                         {"Programmability/View/AfterRefused.sql", "invalid object name [onearly]"},
                     }));
  EXPECT_EQ(server.modulesCreated, 5);  // Proc, Quiet, Base, Fine, LaterProc
  fs::remove_all(dir);
}

// The Insert literals of sql_variant values, replayed: each value comes back with its base type, where
// the bare literal of the same value would come back as varchar, int or numeric.
TEST(ReplayServerModel, VariantValuesComeBackWithTheirBaseTypes) {
  struct Case {
    std::vector<uint8_t> bytes;  // the variant: base type, version, properties, value
    // Starts with the name of the base type, so a value that returns with the right text under
    // another type does not match.
    const char* stored;
  };
  const Case cases[] = {
      {{61, 1, 0x2C, 0x01, 0, 0, 0, 0, 0, 0}, "datetime 1900-01-01 00:00:01.000"},
      {{36, 1, 0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF},
       "uniqueidentifier 00112233-4455-6677-8899-aabbccddeeff"},
      {{231, 1, 8, 0, 0, 0, 0, 0, 'a', 0, 0xE9, 0}, "nvarchar a\xC3\xA9"},
      {{167, 1, 8, 0, 0, 0, 0, 0, 'h', 'i'}, "varchar hi"},
      {{60, 1, 0x10, 0x27, 0, 0, 0, 0, 0, 0}, "money 1"},
      {{62, 1, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, "float 1.5"},
      {{127, 1, 7, 0, 0, 0, 0, 0, 0, 0}, "bigint 7"},
      {{104, 1, 1}, "bit 1"},
      {{165, 1, 8, 0, 0xAB, 0xCD}, "varbinary ABCD"},
  };
  // The date format is part of the script because the model reads dates day first unless told
  // otherwise, and the datetime literals below are written month first.
  std::string text = "Use [D]\r\nSet DateFormat mdy\r\nCreate Table [V] ([v] sql_variant Null)\r\n";
  std::vector<uint8_t> page(kPageSize, 0);
  _SYSCOLUMNS column;
  column.m_typeId = 98;
  column.m_length = 8016;
  for (const Case& c : cases) {
    // The cases share one page buffer, and a long value leaves its last bytes behind a shorter
    // one. The cell's length, set from the case itself, marks where the value ends.
    std::copy(c.bytes.begin(), c.bytes.end(), page.begin() + 100);
    RecordCell cell;
    cell.state = RecordCell::kValue;
    cell.offset = 100;
    cell.length = static_cast<uint16_t>(c.bytes.size());
    // The literal comes from the saving's own InsertValue, so the test covers the writer and the
    // model's reading of it together.
    text += "Insert into [V] Values(" + InsertValue(page.data(), cell, column).ToUtf8() + ")\r\n";
  }
  // The bare literals the saving wrote before: a datetime, a uniqueidentifier and money change type.
  text += "Insert into [V] Values('01/01/1900 0:00:01')\r\nInsert into [V] Values('00112233-4455-6677-8899-aabbccddeeff')\r\n"
          "Insert into [V] Values(1.0000)\r\n";
  std::string dir = MakeTempDir("model-variant");
  ReplayServer server;
  auto run = [&](const std::string& name, const std::string& script) {
    ASSERT_TRUE(WriteNewFile(CString::FromUtf8(dir + "/" + name), UnicodeToAnsi(CString::FromUtf8(script))));
    server.RunCommand(g_SqlCmdPrefix.ToUtf8() + name, dir + "/" + name, name);
  };
  run("CreateDatabase.sql", "USE master\r\nCreate Database [D]\r\n");
  run("v.sql", text);
  // Checked before the values, as a single refused row would shift those after it and blur the
  // comparison below.
  EXPECT_EQ(server.rowsRefused, 0);
  std::vector<std::string> want;
  for (const Case& c : cases) want.push_back(c.stored);
  // The same values without a CAST: the quoted ones come back as varchar and 1.0000 as numeric,
  // which shows that the model does tell the types apart.
  for (const char* old : {"varchar 01/01/1900 0:00:01", "varchar 00112233-4455-6677-8899-aabbccddeeff", "numeric 1"})
    want.push_back(old);
  EXPECT_EQ(server.StoredValues("D", "V", "v"), want);
  fs::remove_all(dir);
}

// The first script fails on the database name, and the second then has no database to enter, so
// its table is not created and its one Insert counts as refused.
TEST(ReplayServerModel, ADatabaseNamedByAPathIsNotCreatedAndNothingRuns) {
  std::string dir = MakeTempDir("model-path");
  ReplayServer server;
  ASSERT_TRUE(WriteNewFile(CString::FromUtf8(dir + "/c.sql"), "USE master\r\nCreate Database [C:\\DBS\\X.MDF]\r\n"));
  ASSERT_TRUE(WriteNewFile(CString::FromUtf8(dir + "/t.sql"),
                           "Use [C:\\DBS\\X.MDF]\r\nCreate Table [P] ([id] int Not Null)\r\nInsert into [P] Values(1)\r\n"));
  server.RunCommand(g_SqlCmdPrefix.ToUtf8() + "c.sql", dir + "/c.sql", "c.sql");
  server.RunCommand(g_SqlCmdPrefix.ToUtf8() + "t.sql", dir + "/t.sql", "t.sql");
  EXPECT_EQ(server.rowsRefused, 1);
  // An ASSERT, because the next line reads the first entry. That entry comes from c.sql, the
  // script that ran first.
  ASSERT_GE(server.notCreated.size(), 2u);
  EXPECT_NE(server.notCreated[0].reason.find("not valid"), std::string::npos) << server.notCreated[0].reason;
  fs::remove_all(dir);
}
}  // namespace

namespace {
std::string ReadText(const fs::path& p) { return ReadWholeFile(p.string()); }
// A failed ASSERT returns from this function only, so the caller goes on with the file as it was.
void WriteText(const fs::path& p, const std::string& text) { ASSERT_TRUE(WriteNewFile(CString::FromUtf8(p.u8string()), text)); }
// Changes each file with the extension, dot included, below root. The text to replace must not be
// empty: it would be found at every position and the loop would not end.
void ReplaceInFiles(const fs::path& root, const std::string& extension, const std::string& from, const std::string& to) {
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().extension() != extension) continue;
    std::string text = ReadText(e.path());
    // The search goes on behind the inserted text, so a replacement that contains the original is
    // not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    WriteText(e.path(), text);
  }
}

// A whole saving of Northwind replays in full; undoing any one of the replay mends in the saved folder
// makes the model lose what the server would lose.
TEST(Replay, NorthwindLosesRowsOrObjectsWithoutEachMend) {
  RecordingSink sink;
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-northwind"), sink));
  std::string saved = MakeTempDir("replay-northwind");
  SaveWholeDatabase(saved);
  const std::string acp = std::to_string(GetAnsiCodePage());
  ReplayServer baseline;
  ReplayImportBatch(saved, &baseline);
  // The unchanged saving must replay without a refused row, or a reason found after a mutation
  // might have been there before it.
  ASSERT_EQ(baseline.rowsRefused, 0);
  // The two columns are paired by position and then keyed by OrderID, so that a replay which lost
  // some orders can still be compared order by order with the full one.
  auto OrderDates = [](const ReplayServer& server) {
    std::vector<std::string> ids = server.StoredValues("NORTHWND", "Orders", "OrderID"),
                             dates = server.StoredValues("NORTHWND", "Orders", "OrderDate");
    std::map<std::string, std::string> byId;
    for (size_t i = 0; i < ids.size() && i < dates.size(); ++i) byId[ids[i]] = dates[i];
    return byId;
  };
  // One change to a copy of the saving, and the trace it must leave in the model.
  struct Mutation {
    const char* what;
    std::function<void(const fs::path&)> apply;
    const char* reason;  // among the refused rows' or objects' reasons
    // An optional second check, for damage that the refusal reasons do not show, such as rows that
    // arrive with wrong values.
    std::function<void(const ReplayServer&)> also = nullptr;
  };
  const Mutation mutations[] = {
      {"foreign keys before the data",
       [](const fs::path& root) {
         // Moving the block makes the data meet the constraints before all parent rows are in. If
         // either text is not found, erase or insert throws on the npos position, so a changed
         // Import.bat cannot pass as a mutation that did nothing.
         std::string import = ReadText(root / "Import.bat");
         const std::string fkCall = "CALL ForeignKey\r\nCD..\r\n", dataCall = "CALL Tables_Data\r\nCD..\r\n";
         import.erase(import.find(fkCall), fkCall.size());
         import.insert(import.find("CALL UniqueKey"), fkCall);
         WriteText(root / "Import.bat", import);
       },
       "no parent row"},
      {"data scripts without their date format",
       [](const fs::path& root) { ReplaceInFiles(root / "Tables_Data", ".sql", "Set DateFormat mdy\r\n", ""); },
       "date format dmy",
       [&](const ReplayServer& server) {
         // The orders that arrive at all arrive with day and month swapped (8 July becomes 7 August),
         // but for a day that equals its month.
         std::map<std::string, std::string> want = OrderDates(baseline), got = OrderDates(server);
         ASSERT_FALSE(got.empty());
         int swapped = 0, dayIsMonth = 0;
         for (const auto& [id, date] : got) {
           // Written as 07/08/1996 and read day first, 8 July becomes 7 August and counts as
           // swapped. A date like 16 July gives month 16, is refused and so is not among these
           // orders.
           swapped += want.at(id) != date;
           // In "yyyy-mm-dd" the month starts at 5 and the day at 8. Equal ones, as in 1996-08-08,
           // read the same both ways.
           dayIsMonth += want.at(id).substr(5, 2) == want.at(id).substr(8, 2);
         }
         EXPECT_GT(swapped, 0);
         // An order that arrived is either changed or has a day equal to its month, never both, so
         // the two counts must add up to all of them.
         EXPECT_EQ(swapped + dayIsMonth, static_cast<int>(got.size()));
       }},
      {"command lines without the code page",
       [&](const fs::path& root) { ReplaceInFiles(root, ".bat", " -f " + acp, ""); }, "code page"},
      {"command lines without quoted identifiers",
       [](const fs::path& root) { ReplaceInFiles(root, ".bat", " -I", ""); }, "quoted identifiers are off"},
      {"views in catalogue order",
       [](const fs::path& root) {
         // "Order Subtotals" last, after the two summaries that select from it.
         std::string views = ReadText(root / "View.bat");
         const std::string line = g_SqlCmdPrefix.ToUtf8() + "\"Order Subtotals.sql\"\r\n";
         // The view has to stand before its dependants now, or moving it to the end would prove
         // nothing. A line that is not found gives npos and fails here as well, before the erase.
         ASSERT_LT(views.find(line), views.find("Summary of Sales by Quarter"));
         views.erase(views.find(line), line.size());
         WriteText(root / "View.bat", views + line);
       },
       "invalid object name [order subtotals]"},
      {"the database named by the stored path",
       [](const fs::path& root) { ReplaceInFiles(root, ".sql", "[NORTHWND]", "[C:\\DBS\\NORTHWND.MDF]"); },
       "is not valid"},
  };
  // Each mutation works on a fresh copy of the saved folder and a new server, so its effects
  // cannot mix with those of another.
  for (const Mutation& m : mutations) {
    std::string dir = MakeTempDir("replay-mutated");
    // Removed so that fs::copy makes the folder itself and it holds nothing but the saving.
    fs::remove_all(dir);
    fs::copy(saved, dir, fs::copy_options::recursive);
    m.apply(fs::u8path(dir));
    ReplayServer server;
    ReplayImportBatch(dir, &server);
    std::string reasons;
    for (const auto& r : server.refusedRows) reasons += r.reason + "\n";
    for (const auto& r : server.notCreated) reasons += r.reason + "\n";
    // One mutation can refuse a great many rows, so the failure message shows only the first 2000
    // characters of the reasons.
    EXPECT_NE(reasons.find(m.reason), std::string::npos) << m.what << "\n" << reasons.substr(0, 2000);
    if (m.also) m.also(server);
    std::cout << "[ without ] " << m.what << ": " << server.rowsInserted << " rows inserted, " << server.rowsRefused
              << " refused, " << server.notCreated.size() << " objects not created\n";
    fs::remove_all(dir);
  }
  fs::remove_all(saved);
  g_SavePath.Empty();
}
}  // namespace

namespace {
// A 2000 file gives no rows, no check expressions and no module texts: each check constraint is a comment
// line (the script still runs), and the end message says in one clause what is not saved from 2000 files,
// counting none of it as lost to damage.
TEST(Replay, PubsOf2000IsToldWhatTheReplayCannotRestore) {
  RecordingSink sink;
  ASSERT_TRUE(AnalyseFile(MdfPath("v539-pubs"), sink));
  const JsonValue expected = ParseJson(ReadWholeFile(FixturePath("expected/v539-pubs.json")));
  std::string dir = MakeTempDir("replay-pubs2000");
  SaveWholeDatabase(dir);

  // The expected script is built from the reference data: the database line first, then one
  // comment line for each check constraint.
  std::vector<std::string> wantChecks = {"Use [pubs]"};
  int tablesWithRows = 0;
  for (const JsonValue& t : expected["tables"].items) {
    // The comparison adds 1 for a table with rows and 0 for one without.
    tablesWithRows += t["rowCount"].AsInt() > 0;
    for (const JsonValue& c : t["checkConstraints"].items)
      wantChecks.push_back("-- Check constraint [" + c["name"].text + "] on [" + t["name"].text +
                           "] left out: its definition text was not found in the data file");
  }
  std::vector<std::string> checks = SplitCrLf(ReadWholeFile(dir + "/Constraints/Constraints.sql"));
  // Guards the pop_back below, which must not be called on an empty vector.
  ASSERT_FALSE(checks.empty());
  checks.pop_back();
  // Sorting starts behind the first line: the order of the constraints does not matter, but the
  // Use line must still come first.
  std::sort(checks.begin() + 1, checks.end());
  std::sort(wantChecks.begin() + 1, wantChecks.end());
  EXPECT_EQ(checks, wantChecks);
  // More than the Use line is needed, or the equality above would hold without a single
  // constraint.
  ASSERT_GT(wantChecks.size(), 1u);

  int textless = 0;  // module scripts that hold only the database line and GO
  for (const auto& e : fs::recursive_directory_iterator(dir + "/Programmability"))
    if (e.is_regular_file()) textless += SplitCrLf(ReadText(e.path())).size() == 3;
  // At least one module script must be without text, otherwise this file would not show the case
  // the end message speaks of.
  ASSERT_GT(textless, 0);

  ReplayServer server;
  ReplayImportBatch(dir, &server);
  EXPECT_EQ(server.rowsRefused, 0);
  // One less than the expected lines, as the first of them is the Use line.
  EXPECT_EQ(server.checksLeftOut, static_cast<int>(wantChecks.size()) - 1);
  for (const ReplayServer::Refusal& r : server.notCreated)
    EXPECT_EQ(r.what.find("module"), 0u) << r.what << ": " << r.reason;  // every table and key arrives
  // The reference data does have tables with rows, so the message is right to name rows among what
  // is not saved.
  EXPECT_GT(tablesWithRows, 0);
  EXPECT_EQ(SavingOutcomeMessage(), CString("Saving Completed, but rows, keys, module texts and check constraints are "
                                            "not saved from SQL Server 2000 files."));
  fs::remove_all(dir);
  g_SavePath.Empty();
}

// A truncated copy of a real file: the rows of the pages that are there arrive, and the message does not
// tell success.
TEST(Replay, TruncatedNorthwindArrivesInPartAndIsNotToldAsASuccess) {
  std::string dir = MakeTempDir("replay-truncated");
  const std::string copy = dir + "/northwind.mdf";
  fs::copy_file(MdfPath("v655-northwind"), copy);
  // The copy can take over a read-only mode from the fixture, and resize_file needs write access.
  fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
  // 2 MB are 256 whole pages of 8 KB, so the cut falls between two pages and not inside one.
  fs::resize_file(copy, 2 * 1024 * 1024);
  RecordingSink sink;
  ASSERT_TRUE(AnalyseFile(copy, sink));
  fs::create_directory(dir + "/out");
  int64_t written = SaveWholeDatabase(dir + "/out");
  // Proves that the cut did cost rows. If all were still readable, the checks on the shortfall
  // below would have nothing to show.
  EXPECT_LT(written, TreeRows());
  ReplayServer server;
  ReplayImportBatch(dir + "/out", &server);
  EXPECT_EQ(server.rowsRefused, 0);
  // What was written must arrive in full: the loss lies in the reading of the file, and the replay
  // may not add to it.
  EXPECT_EQ(server.rowsInserted, written);
  EXPECT_GT(ShortfallCount(SaveShortfall::kTablesShort), 0);
  EXPECT_NE(SavingOutcomeMessage().ToUtf8().find("table(s) have fewer rows than their row count"), std::string::npos)
      << SavingOutcomeMessage().ToUtf8();
  std::cout << "[ message ] truncated: " << SavingOutcomeMessage().ToUtf8() << "\n";
  Print("truncated", server);
  g_MdfFile.Close();  // the copy can be removed only once it is closed
  fs::remove_all(dir);
  g_SavePath.Empty();
}
}  // namespace
