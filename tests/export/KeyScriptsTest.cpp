// Primary keys, indexes, unique keys, foreign keys and check constraints, and which of them a saving takes.
#include "export/OutputLayout.h"
#include "export/SaveSelection.h"
#include "export/SaveFailures.h"
#include "export/SavingWriter.h"
#include "tests/export/ExportTestSupport.h"

namespace {
const std::string kNotFound = " left out: its definition text was not found in the data file";
class KeyScriptsTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    StartSaving();
  }
  // The statements of a seeded script after its database line.
  std::vector<std::string> Statements(const std::string& script) {
    std::vector<std::string> lines = Lines(script);
    EXPECT_EQ(lines.front(), "Use [Shop]");
    EXPECT_EQ(lines.back(), "");
    return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
  }
  SavingProgressRecorder m_sink;
  CSavingWriter m_writer{m_sink};
};

// A table Orders (id 10) with a clustered primary key, a unique key, a plain, a unique, a statistics and a
// descending index with an included column, and an index whose second column is missing.
void AddOrders() {
  ExportTest::AddTable("Orders", 10);
  for (auto [name, id] : {std::pair{"Id", 1}, {"Cust]omer", 2}, {"Date", 3}, {"Note", 4}})
    ExportTest::AddColumn(10, name, static_cast<int16_t>(id), 56);
  ExportTest::AddObject("PK_Orders", 100, 10, "PK");
  ExportTest::AddObject("UQ_Date", 101, 10, "UQ");
  ExportTest::AddIndex(10, "PK_Orders", 1);
  ExportTest::AddIndex(10, "PK_Orders", 1);  // a second allocation unit of the clustered index
  ExportTest::AddIndex(10, "UQ_Date", 2, 11);
  ExportTest::AddIndex(10, "IX_Customer", 3, 3);
  ExportTest::AddIndex(10, "UX_Note", 4, 11);
  ExportTest::AddIndex(10, "_WA_Sys_00000002_1234", 5);
  ExportTest::AddIndex(10, "IX_WA_Sys_Note", 6);
  ExportTest::AddIndex(10, "IX_Gap", 7);
  ExportTest::AddKey(10, 1, 1);
  ExportTest::AddKey(10, 2, 3);
  ExportTest::AddKey(10, 3, 2, true);   // descending
  ExportTest::AddKey(10, 3, 1);
  ExportTest::AddKey(10, 3, 4, false, true);  // included
  ExportTest::AddKey(10, 4, 4);
  ExportTest::AddKey(10, 5, 2);
  ExportTest::AddKey(10, 6, 4);
  ExportTest::AddKey(10, 7, 1);
  ExportTest::AddKey(10, 7, 9);  // no such column
  ExportTest::AddKey(10, 7, 3);
}

TEST_F(KeyScriptsTest, PrimaryKeyAndIndexStatements) {
  AddOrders();
  m_writer.SaveKeysAndIndexes();
  EXPECT_EQ(Statements("PrimaryKey/PrimaryKeys.sql"),
            std::vector<std::string>{"Alter Table [Orders] Add Constraint [PK_Orders] Primary Key([Id])"});
  EXPECT_EQ(Statements("Indexes/Indexes.sql"),
            (std::vector<std::string>{
                "Create Index [IX_Customer] On [Orders]([Cust]]omer] DESC,[Id]) Include([Note])",
                "Create Unique Index [UX_Note] On [Orders]([Note])",
                "Create Index [IX_WA_Sys_Note] On [Orders]([Note])",
                "Create Index [IX_Gap] On [Orders]([Id],[Date])",
            }));
  EXPECT_EQ(Statements("UniqueKey/UniqueKeys.sql"),
            std::vector<std::string>{"Alter Table [Orders] Add Constraint [UQ_Date] Unique([Date])"});
  // One object step per key and index (the statistics entry and the unique key's index take none here).
  std::vector<std::string> types = m_sink.Of(1012);
  EXPECT_EQ(types, (std::vector<std::string>{"PrimaryKey", "Indexes", "Indexes", "Indexes", "Indexes",
                                             "UniqueKeys"}));
}

TEST_F(KeyScriptsTest, ForeignKeysPairColumnsByPosition) {
  AddOrders();
  AddTable("Lines", 20);
  AddColumn(20, "OrderId", 1, 56);
  AddColumn(20, "OrderDate", 2, 56);
  AddObject("FK_Lines_Orders", 200, 20, "F ");
  AddObject("FK_NoTarget", 201, 20, "F ");
  AddObject("FK_Gap", 202, 20, "F ");
  for (auto [cls, id, table, column] : {std::tuple{28, 200, 20, 1}, {29, 200, 10, 1}, {28, 200, 20, 2},
                                       {29, 200, 10, 3}, {28, 201, 20, 1}, {28, 202, 20, 7}, {28, 202, 20, 1},
                                       {29, 202, 10, 1}, {29, 202, 10, 3}, {30, 202, 10, 4}})
    g_SysConstraints.AddTail(_SysConstraints{static_cast<uint8_t>(cls), id, table, static_cast<int16_t>(column)});
  m_writer.SaveConstraints();
  EXPECT_EQ(Statements("ForeignKey/ForeignKeys.sql"),
            (std::vector<std::string>{
                "Alter table [Lines] Add Constraint [FK_Lines_Orders] Foreign Key([OrderId],[OrderDate]) "
                "References [Orders]([Id],[Date])",
                // A referencing column that the column list lacks: no statement with an empty name.
                "-- Left out: foreign key [FK_Gap] on [Lines]: no referencing column name",
            }));
}

TEST_F(KeyScriptsTest, KeysWhoseColumnNamesAreAllMissingBecomeComments) {
  // Key entries that name no column the list holds: "Primary Key()" could not run.
  AddTable("T", 1);
  AddColumn(1, "a", 1, 56);
  AddObject("PK_T", 11, 1, "PK");
  AddIndex(1, "PK_T", 1);
  AddIndex(1, "IX_T", 2);
  AddKey(1, 1, 7);
  AddKey(1, 2, 8);
  AddKey(1, 2, 1);  // one name found: the index is written with it
  m_writer.SaveKeysAndIndexes();
  EXPECT_EQ(Statements("PrimaryKey/PrimaryKeys.sql"),
            std::vector<std::string>{"-- Left out: primary key [PK_T] on [T]: no key column names"});
  EXPECT_EQ(Statements("Indexes/Indexes.sql"), std::vector<std::string>{"Create Index [IX_T] On [T]([a])"});
}

// A check constraint whose expression is missing is a comment line, never "Check " with nothing after
// it, which would make the server refuse every statement of the script.
TEST_F(KeyScriptsTest, CheckConstraintTextIsWrittenUnchanged) {
  AddTable("Items", 30);
  AddObject("CK_Price", 300, 30, "C ");
  AddObject("CK_NoText", 301, 30, "C ");
  AddObject("CK_PastEnd", 302, 30, "C ");
  g_FakeFileText = "xx([Price]>(0) and [Name]<>'\xe9t\xe9')";
  g_CheckConstraints.AddTail(_Check_Constraints{300, 2, static_cast<int16_t>(g_FakeFileText.size() - 2)});
  g_CheckConstraints.AddTail(_Check_Constraints{302, 5000, 20});
  m_writer.SaveConstraints();
  std::vector<std::string> lines = Statements("Constraints/Constraints.sql");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Alter Table [Items] Add Constraint [CK_Price] Check ([Price]>(0) and [Name]<>'\xe9t\xe9')",
                       "-- Check constraint [CK_NoText] on [Items]" + kNotFound,
                       "-- Check constraint [CK_PastEnd] on [Items]" + kNotFound,
                   }));
  EXPECT_EQ(ShortfallCount(SaveShortfall::kChecksLeftOut), 2);
}

// The caption rules of checked items, each a case: the captions, the primary keys saved, the constraints saved.
TEST_F(KeyScriptsTest, CheckedCaptionsPickTablesAndConstraints) {
  struct Case {
    std::vector<const char*> captions;
    std::vector<std::string> primaryKeys;
    std::vector<std::string> checks;
  };
  const Case cases[] = {
      {{"a(b)(12)"}, {"Alter Table [a(b)] Add Constraint [PK_ab] Primary Key([x])"},
       {"-- Check constraint [CK_ab] on [a(b)]" + kNotFound}},
      {{"Procedures(3)"}, {"Alter Table [Procedures] Add Constraint [PK_Procedures] Primary Key([x])"}, {}},
      // A module's caption has no "(": no table; the constraints whose parent id is 0 are taken.
      {{"usp_Report"}, {}, {"-- Left out: check constraint [CK_Orphan]: no table name"}},
      // Two tables named Twin: both primary keys, only the first one's constraints.
      {{"Twin(1)"},
       {"Alter Table [Twin] Add Constraint [PK_Twin1] Primary Key([x])",
        "Alter Table [Twin] Add Constraint [PK_Twin2] Primary Key([x])"},
       {"-- Check constraint [CK_Twin1] on [Twin]" + kNotFound}},
  };
  for (const Case& c : cases) {
    SetUp();
    int64_t id = 1;
    for (const char* table : {"a(b)", "Procedures", "Twin", "Twin"}) {
      AddTable(table, id);
      AddColumn(id, "x", 1, 56);
      ++id;
    }
    AddObject("usp_Report", 50, 0, "P ");
    AddObject("PK_ab", 11, 1, "PK");
    AddObject("PK_Procedures", 12, 2, "PK");
    AddObject("PK_Twin1", 13, 3, "PK");
    AddObject("PK_Twin2", 14, 4, "PK");
    AddObject("CK_ab", 21, 1, "C ");
    AddObject("CK_Twin1", 23, 3, "C ");
    AddObject("CK_Twin2", 24, 4, "C ");
    AddObject("CK_Orphan", 25, 0, "C ");
    for (int t = 1; t <= 4; ++t) {
      AddIndex(t, t == 1 ? "PK_ab" : t == 2 ? "PK_Procedures" : t == 3 ? "PK_Twin1" : "PK_Twin2", 1);
      AddKey(t, 1, 1);
    }
    g_SaveAll = 0;
    for (const char* caption : c.captions) g_CheckedObjects.AddTail(_CheckeTable{CString::FromUtf8(caption)});
    m_writer.SaveKeysAndIndexes();
    EXPECT_EQ(Statements("PrimaryKey/PrimaryKeys.sql"), c.primaryKeys) << c.captions[0];
    EXPECT_EQ(Statements("Constraints/Constraints.sql"), c.checks) << c.captions[0];
    TearDown();
  }
}
}  // namespace
