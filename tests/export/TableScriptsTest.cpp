// Create Table statements and the table scripts' files, batch lines and counts.
#include "export/SaveFailures.h"
#include "export/SaveNotes.h"
#include "export/OutputLayout.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "platform/CodePage.h"
#include "tests/export/ExportTestSupport.h"

namespace {
class TableScriptsTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    StartSaving();
  }
  SavingProgressRecorder m_sink;
  CSavingWriter m_writer{m_sink};
};

TEST_F(TableScriptsTest, ColumnTypesSizesAndNullability) {
  struct Column {
    const char* name;
    uint8_t type;
    int16_t length;
    uint8_t status, precision, scale;
    const char* definition;
    int32_t userType = 0;
  };
  const Column columns[] = {
      {"vc", 167, 50, 2, 0, 0, "[vc] varchar(50) Null"},
      {"nvc", 231, 100, 1, 0, 0, "[nvc] nvarchar(50) Not Null"},
      {"vmax", 167, -1, 0, 0, 0, "[vmax] varchar(max) Null"},
      {"nvmax", 231, -1, 0, 0, 0, "[nvmax] nvarchar(max) Null"},
      {"ch", 175, 10, 3, 0, 0, "[ch] char(10) Not Null"},
      {"bin", 173, 16, 1, 0, 0, "[bin] binary(16) Not Null"},
      {"vbin", 165, 200, 0, 0, 0, "[vbin] varbinary(200) Null"},
      {"vbmax", 165, -1, 0, 0, 0, "[vbmax] varbinary(max) Null"},
      {"i", 56, 4, 5, 10, 0, "[i] int Not Null"},
      {"dt", 61, 8, 4, 23, 3, "[dt] datetime Unknown"},
      {"b", 104, 1, 6, 1, 0, "[b] bit Unknown"},
      {"d", 106, 9, 0, 18, 0, "[d] decimal(18,0) Null"},
      {"n", 108, 5, 0, 9, 2, "[n] numeric(9,2) Null"},
      {"t2", 42, 8, 0, 27, 7, "[t2] datetime2(7) Null"},
      // A CLR column (type 240) is created with its system type's name, and one of the database's own
      // types (its assembly is not saved) as varbinary(max), counted in the end message.
      {"x]y", 240, 892, 0, 0, 0, "[x]]y] hierarchyid Null", 128},
      {"shape", 240, -1, 1, 0, 0, "[shape] geometry Not Null", 129},
      {"place", 240, -1, 0, 0, 0, "[place] geography Null", 130},
      {"own", 240, 20, 0, 0, 0, "[own] varbinary(max) Null", 257},
      {"unknown", 200, 4, 0, 0, 0, "[unknown] no such datatype exist Null"},
  };
  AddTable("Order Details", 7);
  // Arrive in reverse column order; two columns share the last id and keep their order.
  for (int i = static_cast<int>(std::size(columns)) - 1; i >= 0; --i) {
    const Column& c = columns[i];
    AddColumn(7, c.name, static_cast<int16_t>(i + 1), c.type, c.length, c.status, c.precision, c.scale);
    g_AllColumns.GetAt(g_AllColumns.GetCount() - 1).m_userTypeId = c.userType;
  }
  AddColumn(7, "same", static_cast<int16_t>(std::size(columns)), 56, 4, 1);
  m_writer.SaveTables();
  std::string expected = "Create Table [Order Details] (";
  for (size_t i = 0; i < std::size(columns); ++i) expected += std::string(i ? "," : "") + columns[i].definition;
  expected += ",[same] int Not Null)";
  EXPECT_EQ(Lines("Tables_Create/Order_Details_Create.sql"),
            (std::vector<std::string>{"Use [Shop]", expected, ""}));
  // Row count 0: no data; the date format line stands in every data script.
  EXPECT_EQ(Read("Tables_Data/Order_Details_Data.sql"), "Use [Shop]\r\nSet DateFormat mdy\r\n");
  EXPECT_EQ(Read("Tables_Create.bat"),
            "echo OFF. \r\ncd Tables_Create\r\n" + g_SqlCmdPrefix.ToUtf8() + "\"Order_Details_Create.sql\"\r\n");
  EXPECT_EQ(Read("Tables_Data.bat"),
            "echo OFF. \r\ncd Tables_Data\r\n" + g_SqlCmdPrefix.ToUtf8() + "\"Order_Details_Data.sql\"\r\n");
  EXPECT_EQ(SavingOutcomeMessage().ToUtf8(),
            "Saving Completed, but 1 column(s) of the database's own CLR types were created as varbinary(max).");
}

TEST_F(TableScriptsTest, NamesWithCharactersTheCodePageLacksAreCountedOnce) {
  // The scripts are in the ANSI code page (1252 here): é is kept, 中 and Ω become '?'.
  AddTable("Caf\xC3\xA9 \xE4\xB8\xAD", 1);
  AddColumn(1, "\xCE\xA9", 1, 56);
  AddColumn(1, "caf\xC3\xA9", 2, 56);
  AddTable("Plain", 2);
  AddColumn(2, "\xCE\xA9", 1, 56);
  m_writer.SaveTables();
  const std::vector<std::string> lines = Lines("Tables_Create/Caf\xC3\xA9___Create.sql");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(AnsiToUnicode(lines[1].data(), lines[1].size()).ToUtf8(),
            "Create Table [Caf\xC3\xA9 ?] ([?] int Not Null,[caf\xC3\xA9] int Not Null)");
  // The table name and Ω (twice, in two tables) are two names.
  EXPECT_EQ(NamesOutsideCodePageCount(), 2);
  EXPECT_EQ(SavingOutcomeMessage().ToUtf8(),
            "Saving Completed, but 2 name(s) were written with '?' for characters the code page lacks.");
}

TEST_F(TableScriptsTest, EmptyTableAndLineBreakInAName) {
  AddTable("Empty", 1);
  AddTable("Two\nLines", 2);
  AddColumn(2, "a\nb", 1, 56);
  AddTable("", 3);
  AddColumn(3, "x", 1, 56);
  AddTable("Unnamed column", 4);
  AddColumn(4, "x", 1, 56);
  AddColumn(4, "", 2, 56);
  m_writer.SaveTables();
  // No statement that cannot run: a comment line says what was missing, and each counts.
  EXPECT_EQ(Read("Tables_Create/Empty_Create.sql"), "Use [Shop]\r\n-- Left out: Create Table [Empty]: no columns\r\n");
  EXPECT_EQ(Read("Tables_Create/_Create.sql"), "Use [Shop]\r\n-- Left out: Create Table object id 3: no table name\r\n");
  EXPECT_EQ(Read("Tables_Create/Unnamed_column_Create.sql"),
            "Use [Shop]\r\n-- Left out: Create Table [Unnamed column]: no name for column 2\r\n");
  EXPECT_EQ(StatementsLeftOutCount(), 3);
  // A line break in a name would end the statement's line: it goes as '_', and each name counts once.
  EXPECT_EQ(Read("Tables_Create/Two_Lines_Create.sql"), "Use [Shop]\r\nCreate Table [Two_Lines] ([a_b] int Not Null)\r\n");
  EXPECT_EQ(ChangedNameCount(), 2);
  EXPECT_EQ(SavingOutcomeMessage().ToUtf8(),
            "Saving Completed, but 2 name(s) were written with '_' for their control characters and "
            "3 statement(s) were left out as comments.");
}

TEST_F(TableScriptsTest, TablesWhoseFileNamesFoldToOneKeepScriptsOfTheirOwn) {
  // Order Details and Order_Details have one file-name form; orders and Orders differ only in case;
  // a table named Order_Details_2 takes the suffix that the second of them would get first.
  const char* tables[] = {"Order_Details_2", "Order Details", "Order_Details", "Orders", "orders"};
  for (int i = 0; i < 5; ++i) {
    AddTable(tables[i], i + 1, 0);
    AddColumn(i + 1, tables[i], 1, 56);
  }
  m_writer.SaveTables();
  const char* forms[] = {"Order_Details_2", "Order_Details", "Order_Details_3", "Orders", "orders_2"};
  std::vector<std::string> create = Lines("Tables_Create.bat"), data = Lines("Tables_Data.bat");
  ASSERT_EQ(create.size(), 8u);
  for (int i = 0; i < 5; ++i) {
    std::string form = forms[i];
    EXPECT_EQ(create[2 + i], g_SqlCmdPrefix.ToUtf8() + "\"" + form + "_Create.sql\"");
    EXPECT_EQ(data[2 + i], g_SqlCmdPrefix.ToUtf8() + "\"" + form + "_Data.sql\"");
    EXPECT_EQ(Lines("Tables_Create/" + form + "_Create.sql")[1],
              std::string("Create Table [") + tables[i] + "] ([" + tables[i] + "] int Not Null)");
    EXPECT_TRUE(Exists("Tables_Data/" + form + "_Data.sql")) << form;
  }
}

TEST_F(TableScriptsTest, NamesNeverLeaveTheFolderOrTheBatchQuotes) {
  // Names that would climb out of the folder, end the quotes, expand a variable or chain a command.
  for (auto [name, id] : {std::pair{"..", 1}, {"../x", 2}, {"a\" & del *.* & \"", 3}, {"%PATH%", 4},
                          {"a\r\nrd /s /q C:\\", 5}, {"CON", 6}, {"NUL.txt", 7}})
    AddTable(name, id);
  m_writer.SaveTables();
  std::vector<std::string> lines = Lines("Tables_Create.bat");
  ASSERT_EQ(lines.size(), 10u);
  const char* files[] = {".._Create.sql", ".._x_Create.sql", "a__&_del__.__&___Create.sql",
                         "_PATH__Create.sql", "a__rd__s__q_C___Create.sql", "CON_Create.sql", "_NUL.txt_Create.sql"};
  for (size_t i = 0; i < std::size(files); ++i) {
    EXPECT_EQ(lines[2 + i], g_SqlCmdPrefix.ToUtf8() + "\"" + files[i] + "\"");
    EXPECT_TRUE(Exists(std::string("Tables_Create/") + files[i])) << files[i];
  }
}

TEST_F(TableScriptsTest, CheckedCaptionsAndCounts) {
  AddTable("a(b)", 1);
  AddTable("Twin", 2);
  AddTable("Twin", 3);
  AddTable("Procedures", 4);
  AddColumn(2, "first", 1, 56);
  AddColumn(3, "second", 1, 56);
  AddObject("usp", 9, 0, "P ");
  g_SaveAll = 0;
  for (const char* caption : {"a(b)(12)", "Twin(5)", "Procedures(3)"})
    g_CheckedObjects.AddTail(_CheckeTable{CString(caption)});
  m_writer.SaveTables();
  EXPECT_EQ(g_ObjectsTotal, 3);
  EXPECT_EQ(m_sink.Of(kLabelObjects), (std::vector<std::string>{"1/3", "2/3", "3/3", "4/3"}));
  EXPECT_EQ(m_sink.Of(kBarOverall), (std::vector<std::string>{"33", "66", "100", "133"}));
  EXPECT_TRUE(Exists("Tables_Create/a(b)_Create.sql"));
  EXPECT_TRUE(Exists("Tables_Create/Procedures_Create.sql"));
  // Two tables of one name: the later one gets its own scripts, and each batch line names its own.
  EXPECT_EQ(Lines("Tables_Create/Twin_Create.sql")[1], "Create Table [Twin] ([first] int Not Null)");
  EXPECT_EQ(Lines("Tables_Create/Twin_2_Create.sql")[1], "Create Table [Twin] ([second] int Not Null)");
  std::vector<std::string> lines = Lines("Tables_Data.bat");
  EXPECT_EQ(lines[3], g_SqlCmdPrefix.ToUtf8() + "\"Twin_Data.sql\"");
  EXPECT_EQ(lines[4], g_SqlCmdPrefix.ToUtf8() + "\"Twin_2_Data.sql\"");
}

TEST_F(TableScriptsTest, WholeDatabaseTotalCountsTablesAndModules) {
  AddTable("A", 1);
  for (auto [name, type] : {std::pair{"p", "P "}, {"x", "X "}, {"f", "FN"}, {"i", "IF"}, {"t", "TF"},
                            {"r", "TR"}, {"v", "V "}, {"k", "PK"}, {"c", "C "}, {"lower", "p "}})
    AddObject(name, 100, 0, type);
  m_writer.SaveTables();
  EXPECT_EQ(g_ObjectsTotal, 8);
  EXPECT_EQ(g_ObjectsDone, 1);
}
}  // namespace
