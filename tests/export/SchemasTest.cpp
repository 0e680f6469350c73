// Objects outside dbo, on an edited copy of the 2008 Northwind file: its table Shippers moved to a new
// schema "archive" under the name Products, which the dbo table of the products has as well, with its
// primary key and the procedure "Ten Most Expensive Products". The tree, the grid, the saved scripts and
// a replay of Import.bat must keep the two Products tables apart; everything of dbo is saved as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "browser/MemoryGrid.h"
#include "browser/ObjectTreeModel.h"
#include "browser/RecordLoading.h"
#include "export/ModuleSchema.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "platform/CodePage.h"
#include "platform/TextFileWriter.h"
#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "reader/SchemaNames.h"
#include "tests/browser/RecordTestSupport.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/export/ReplayImport.h"
#include "tests/export/ReplayServer.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {
// Moves one table, its key and a procedure of a real database file into a second schema by
// patching bytes, then follows them through the program. The MovedTable fixture makes the copy
// once and analyses it anew before each test, which fills the global catalogue that the tree, the
// grid and CSavingWriter work from. Its tests compare captions and rows, compare the saved files
// with those of the unedited database, and replay the scripts into a model server. The last two
// tests need no database file: they check the schema insertion in module texts and the model
// server's own rules for schemas.
constexpr int32_t kArchiveSchemaId = 5;  // the first id the server gives a schema of the user's own

// Each character is followed by a zero byte, which is little-endian UTF-16 for ASCII input only:
// "ab" becomes 61 00 62 00.
std::string Utf16(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

uint16_t U16At(const std::string& b, size_t at) {
  // The casts to uint8_t matter where char is signed: a byte such as 0x90 would otherwise widen to
  // a negative number and spoil the upper half.
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
int32_t I32At(const std::string& b, size_t at) {
  return static_cast<int32_t>(ReadU32(reinterpret_cast<const uint8_t*>(b.data()) + at));
}
void PutU16(std::string& b, size_t at, uint16_t v) {
  // Low byte first, the order U16At reads: 0x1234 is stored as 34 12. The string keeps its length,
  // so record offsets found earlier stay valid.
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void PutI32(std::string& b, size_t at, int32_t v) {
  // The shift works on the unsigned value, so a negative number is split into its four bytes in a
  // well-defined way.
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
}

// The record offsets of the data pages of one system table.
std::vector<size_t> RecordsOf(const std::string& file, int32_t objectId) {
  std::vector<size_t> records;
  // Only whole pages are visited; a shorter rest at the end of the file is left out.
  for (size_t page = 0; page + kPageSize <= file.size(); page += kPageSize) {
    if (static_cast<uint8_t>(file[page + kHeaderPageType]) != 1 || I32At(file, page + kHeaderObjectId) != objectId)
      continue;
    for (uint16_t slot = 0; slot < U16At(file, page + kHeaderSlotCount); ++slot) {
      // The slot table grows backwards from the end of the page: slot 0 is the last two bytes,
      // slot 1 the two before them.
      uint16_t offset = U16At(file, page + kPageSize - 2 - 2 * slot);
      // An offset below 96 or past the page cannot be a record here and is skipped. What is
      // returned counts from the start of the file, so callers can patch the string at that place
      // directly.
      if (offset >= 96 && offset < kPageSize) records.push_back(page + offset);
    }
  }
  return records;
}

// A 2005/2008 object record's name (UTF-16 from byte 52 to the end offset at 50).
std::string ObjectRecordName(const std::string& file, size_t record) {
  uint16_t end = U16At(file, record + 50);
  // An end offset of 52 or less means an empty name; checking it first keeps the unsigned
  // subtraction from wrapping. "Shippers" takes 16 bytes, so its record holds 68 at byte 50.
  return end > 52 ? file.substr(record + 52, end - 52u) : std::string();
}

// The edited copy described above; the file is written as a real server would leave it, with the
// schema row a Create Schema adds and the moved objects' schema ids, only the unique index over schema
// and name (which nothing reads) left as it was.
std::string MakeMovedTableCopy() {
  std::string file = ReadWholeFile(MdfPath("v655-northwind"));
  EXPECT_FALSE(file.empty());
  // A class-50 row for the new schema, made from the row of guest: class, id, the fixed fields, one name.
  size_t guest = 0;
  // Byte 4 holds the class and bytes 5 to 8 the id, the fields that are rewritten in the copied
  // row below.
  for (size_t r : RecordsOf(file, 64))
    if (static_cast<uint8_t>(file[r + 4]) == 50 && I32At(file, r + 5) == 2) guest = r;
  EXPECT_NE(guest, 0u);
  // gtest's ASSERT macros cannot be used in a function that returns a value, so the failure is
  // recorded above and the function leaves here by hand, before it would copy a row from offset 0.
  if (guest == 0) return std::string();
  // The first 42 bytes are everything before the name, with the name's end offset in the last two.
  // "archive" adds 14 bytes, so that offset becomes 56, the length of the new row.
  std::string row = file.substr(guest, 42);
  PutI32(row, 5, kArchiveSchemaId);
  row += Utf16("archive");
  PutU16(row, 40, static_cast<uint16_t>(row.size()));
  // Rounds the record's offset down to the start of its page, since the new row goes into the same
  // page.
  const size_t page = guest - guest % kPageSize;
  const uint16_t slots = U16At(file, page + kHeaderSlotCount), freeData = U16At(file, page + 30);
  // The row overwrites as many bytes as it has, at the page's first free position. Inserting it
  // instead would shift everything behind it in the file.
  file.replace(page + freeData, row.size(), row);
  // With n slots numbered from 0, the new entry takes place n, just below the existing ones, and
  // points at the row. The slot count may be raised only along with this entry.
  PutU16(file, page + kPageSize - 2 - 2 * slots, freeData);
  PutU16(file, page + kHeaderSlotCount, static_cast<uint16_t>(slots + 1));
  // The number at 28 falls by 58: 56 bytes of row and 2 of slot entry. The one at 30 moves up by
  // the row alone, as the slot is taken from the other end of the page.
  PutU16(file, page + 28, static_cast<uint16_t>(U16At(file, page + 28) - row.size() - 2));
  PutU16(file, page + 30, static_cast<uint16_t>(freeData + row.size()));

  // The table, renamed in place (the two names are of one length), then what belongs to it.
  int32_t shippers = 0;
  // The table's id has to be known before the records that belong to it can be picked out, so they
  // get a loop of their own; they may come earlier in the pages than the table.
  for (size_t r : RecordsOf(file, 34))
    if (ObjectRecordName(file, r) == Utf16("Shippers")) {
      shippers = I32At(file, r + 4);
      PutI32(file, r + 8, kArchiveSchemaId);
      file.replace(r + 52, 16, Utf16("Products"));
    }
  EXPECT_NE(shippers, 0);
  // Bytes 19 to 22 name the object a record belongs to, which catches the primary key. The foreign
  // key from Orders belongs to Orders and so stays in dbo. The procedure has no such link to the
  // table and is found by its name.
  for (size_t r : RecordsOf(file, 34))
    if (I32At(file, r + 19) == shippers || ObjectRecordName(file, r) == Utf16("Ten Most Expensive Products"))
      PutI32(file, r + 8, kArchiveSchemaId);

  // The copy gets a folder to itself, because TearDownTestSuite removes the parent folder of the
  // file.
  std::string dir = MakeTempDir("schemas-copy");
  std::string path = dir + "/v655-northwind-archive.mdf";
  EXPECT_TRUE(WriteNewFile(CString::FromUtf8(path), file));
  return path;
}

// Looks for the name as shown to the user, so "archive.Products" and "Products" find different
// tables. The pointer leads into g_UserTables and holds only while that list is unchanged; a new
// analysis makes it stale.
const _SYSOBJECTS* UserTable(const char* shown) {
  for (const _SYSOBJECTS& t : g_UserTables)
    if (ShownObjectName(t) == CString(shown)) return &t;
  return nullptr;
}

// Every file of a folder, by its '/'-separated relative path.
std::map<std::string, std::string> FolderFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(fs::u8path(dir)))
    if (e.is_regular_file()) files[fs::relative(e.path(), fs::u8path(dir)).generic_u8string()] = ReadWholeFile(e.path().string());
  return files;
}

// The copy is made once for the suite, but each test analyses it again, because the catalogue is
// global state: TearDown resets it, and one test replaces it with the original database's.
class MovedTable : public testing::Test {
 protected:
  static void SetUpTestSuite() { s_path = new std::string(MakeMovedTableCopy()); }
  static void TearDownTestSuite() {
    ResetAsOpenDoes();
    fs::remove_all(fs::u8path(*s_path).parent_path());
    delete s_path;
  }
  void SetUp() override { ASSERT_TRUE(AnalyseFile(*s_path)); }
  void TearDown() override {
    g_SavePath.Empty();
    ResetAsOpenDoes();
  }
  static std::string* s_path;
};
std::string* MovedTable::s_path = nullptr;

TEST_F(MovedTable, TheCatalogueTheTreeAndTheGridTellTheTwoTablesApart) {
  EXPECT_EQ(SchemaNameOf(kArchiveSchemaId), CString("archive"));
  EXPECT_EQ(SchemaNameOf(kDboSchemaId), CString());  // dbo objects keep their bare names
  const _SYSOBJECTS* moved = UserTable("archive.Products");
  const _SYSOBJECTS* products = UserTable("Products");
  // Both pointers are dereferenced below, so the test has to stop here if a table was not found.
  ASSERT_TRUE(moved && products);

  ObjectTreeNode root = BuildObjectTree(CString("NORTHWND"));
  std::vector<std::string> tables, procedures;
  // The first child of the root holds the tables; the second holds the module folders, of which
  // the first is the procedures.
  for (const ObjectTreeNode& t : root.children[0].children) tables.push_back(t.caption.ToUtf8());
  for (const ObjectTreeNode& p : root.children[1].children[0].children) procedures.push_back(p.caption.ToUtf8());
  // The number in a caption is the table's row count, 3 against 77. The old caption must be gone,
  // as the table was moved and not copied.
  EXPECT_NE(std::find(tables.begin(), tables.end(), "archive.Products(3)"), tables.end());
  EXPECT_NE(std::find(tables.begin(), tables.end(), "Products(77)"), tables.end());
  EXPECT_EQ(std::find(tables.begin(), tables.end(), "Shippers(3)"), tables.end());
  EXPECT_NE(std::find(procedures.begin(), procedures.end(), "archive.Ten Most Expensive Products"), procedures.end());
  EXPECT_NE(std::find(procedures.begin(), procedures.end(), "CustOrderHist"), procedures.end());

  // Each table shows its own columns and rows, by its object id and by its caption.
  MemoryGrid archive, dbo, byCaption;
  ShowTableRecords(archive, moved->m_objectId);
  ShowTableRecords(dbo, products->m_objectId);
  // By caption the table must be found through its schema as well: "Products" without it would
  // lead to the dbo table with 77 rows.
  ShowTableRecords(byCaption, CString("archive.Products(3)"));
  ASSERT_EQ(archive.Columns().size(), 3u);
  EXPECT_EQ(archive.Columns()[1].caption, CString("CompanyName"));
  EXPECT_EQ(RowTexts(archive), (std::vector<std::vector<std::string>>{
                                   {"1", "Speedy Express", "(503) 555-9831"},
                                   {"2", "United Package", "(503) 555-3199"},
                                   {"3", "Federal Shipping", "(503) 555-9931"}}));
  EXPECT_EQ(RowTexts(byCaption), RowTexts(archive));
  ASSERT_EQ(dbo.Columns().size(), 10u);
  EXPECT_EQ(dbo.Columns()[1].caption, CString("ProductName"));
  EXPECT_EQ(dbo.Rows().size(), 77u);
}

TEST_F(MovedTable, TheSavingNamesTheMovedObjectsWithTheirSchemaAndDboAsBefore) {
  const std::string dir = MakeTempDir("schemas-save");
  SaveWholeDatabase(dir + "/copy");
  std::map<std::string, std::string> copy = FolderFiles(dir + "/copy");
  // One catalogue is loaded at a time, so the copy is saved and read into memory before the
  // original is analysed in its place.
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-northwind")));
  SaveWholeDatabase(dir + "/original");
  std::map<std::string, std::string> original = FolderFiles(dir + "/original");

  // Create Schema has to be the first statement of its batch, hence the GO between it and the Use
  // line. The original has objects of dbo alone and gets neither.
  EXPECT_EQ(copy["CreateDatabase.sql"],
            "USE master\r\nCreate Database [NORTHWND]\r\nGO\r\nUse [NORTHWND]\r\nGO\r\nCreate Schema [archive]\r\n");
  EXPECT_EQ(original["CreateDatabase.sql"], "USE master\r\nCreate Database [NORTHWND]\r\n");
  // The moved objects' scripts are named by schema and name; every dbo object keeps its file names.
  const std::vector<std::pair<std::string, std::string>> renamed = {
      {"Shippers_", "archive.Products_"}, {"\"Ten Most Expensive Products.sql", "\"archive.Ten Most Expensive Products.sql"},
      {"/Ten Most Expensive Products.sql", "/archive.Ten Most Expensive Products.sql"}};
  // Turns a file name or batch line of the original into the one expected for the copy. The
  // patterns include the character next to the name, so that the constraint FK_Orders_Shippers,
  // which has no '_' after it, is left as it is. The search goes on behind the replacement and
  // does not scan it again.
  auto rename = [&](std::string text) {
    for (const auto& [from, to] : renamed)
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
  };
  // Every file is the original's (under its new name), but for the lines that name a moved object.
  std::vector<std::string> changedLines;
  for (const auto& [name, text] : original) {
    if (name == "CreateDatabase.sql") continue;
    // The check comes before copy[...] is used, because operator[] would add an empty entry for a
    // missing name and upset the size comparison after the loop.
    ASSERT_TRUE(copy.count(rename(name))) << rename(name);
    std::vector<std::string> was = SplitCrLf(text), is = SplitCrLf(copy[rename(name)]);
    ASSERT_EQ(was.size(), is.size()) << name;
    for (size_t k = 0; k < was.size(); ++k) {
      // Only batch lines are renamed before comparing. In scripts a changed name is meant to show
      // up as a difference, so that the complete list of changed lines can be checked below.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bat") == 0) was[k] = rename(was[k]);
      if (was[k] != is[k]) changedLines.push_back(name + ": " + is[k]);
    }
  }
  // As each of the original's files has its counterpart by now, equal sizes mean that the copy
  // brought no additional file.
  EXPECT_EQ(copy.size(), original.size());
  // The three Inserts, compared below.
  const std::string inserts = "Tables_Data/Shippers_Data.sql: ";
  // The three lines are counted and then taken out of the list, so that the exact comparison below
  // is left with the four definitions that name a moved object. Those stand in the order of the
  // map's sorted file names.
  EXPECT_EQ(std::count_if(changedLines.begin(), changedLines.end(),
                          [&](const std::string& l) { return l.compare(0, inserts.size(), inserts) == 0; }),
            3);
  changedLines.erase(std::remove_if(changedLines.begin(), changedLines.end(),
                                    [&](const std::string& l) { return l.compare(0, inserts.size(), inserts) == 0; }),
                     changedLines.end());
  EXPECT_EQ(changedLines, (std::vector<std::string>{
                              "ForeignKey/ForeignKeys.sql: Alter table [Orders] Add Constraint [FK_Orders_Shippers] "
                              "Foreign Key([ShipVia]) References [archive].[Products]([ShipperID])",
                              "PrimaryKey/PrimaryKeys.sql: Alter Table [archive].[Products] Add Constraint "
                              "[PK_Shippers] Primary Key([ShipperID])",
                              "Programmability/Procedure/Ten Most Expensive Products.sql: create procedure "
                              "[archive].\"Ten Most Expensive Products\" AS",
                              "Tables_Create/Shippers_Create.sql: Create Table [archive].[Products] ([ShipperID] int "
                              "Not Null,[CompanyName] nvarchar(40) Not Null,[Phone] nvarchar(24) Null)",
                          }));
  // The Inserts differ from the original's only in the table they name.
  std::vector<std::string> was = SplitCrLf(original["Tables_Data/Shippers_Data.sql"]),
                           is = SplitCrLf(copy["Tables_Data/archive.Products_Data.sql"]);
  ASSERT_EQ(was.size(), is.size());
  const std::string insert = "Insert into [Shippers] ";
  int shown = 0;
  for (size_t k = 0; k < was.size(); ++k) {
    std::string expected = was[k];
    if (expected.compare(0, insert.size(), insert) == 0) {
      // "Insert into " is 12 characters and "[Shippers]" 10, so exactly the table name is
      // exchanged and the values after it must match unchanged.
      expected.replace(12, 10, "[archive].[Products]");
      ++shown;
    }
    EXPECT_EQ(is[k], expected);
  }
  // Shows that the replacement really took place for each row; with no matching line the loop
  // would have tested nothing about the Inserts.
  EXPECT_EQ(shown, 3);
  fs::remove_all(fs::u8path(dir));
}

TEST_F(MovedTable, TheReplayPutsEveryRowIntoItsOwnTable) {
  const std::string dir = MakeTempDir("schemas-replay");
  const int64_t written = SaveWholeDatabase(dir);
  ReplayServer server;
  ReplayImportBatch(dir, &server);
  EXPECT_EQ(server.rowsRefused, 0);
  // Rows inserted must equal Inserts written, so a row that was lost on the way shows even if
  // nothing was refused.
  EXPECT_EQ(server.rowsInserted, written);
  EXPECT_EQ(written, 3308);
  // Reports each refused object as a failure with its script and reason, instead of a bare count.
  for (const ReplayServer::Refusal& r : server.notCreated) ADD_FAILURE() << r.script << ": " << r.what << ": " << r.reason;
  // The model server returns text in lower case, unlike the grid. Without the last argument the
  // dbo table is meant, so the calls below show that neither Products table received the other's
  // rows and that no table Shippers was made.
  EXPECT_EQ(server.StoredValues("NORTHWND", "Products", "CompanyName", "archive"),
            (std::vector<std::string>{"speedy express", "united package", "federal shipping"}));
  EXPECT_EQ(server.StoredValues("NORTHWND", "Products", "ProductName").size(), 77u);
  EXPECT_TRUE(server.StoredValues("NORTHWND", "Products", "ProductName", "archive").empty());
  EXPECT_TRUE(server.StoredValues("NORTHWND", "Shippers", "CompanyName").empty());
  fs::remove_all(fs::u8path(dir));
}

TEST_F(MovedTable, ASavingOfTheCheckedTableCreatesItsSchemaAndOnlyIt) {
  const std::string dir = MakeTempDir("schemas-checked");
  g_SavePath = CString::FromUtf8(dir) + kPathSeparator;
  // Zero makes the saving follow the checked captions. The caption carries schema and row count,
  // just as the tree shows it.
  g_SaveAll = 0;
  g_CheckedObjects.RemoveAll();
  g_CheckedObjects.AddTail(_CheckeTable{CString("archive.Products(3)")});
  g_ObjectsDone = g_ObjectsTotal = 0;
  ResetSaveFailures();
  StartSaving();
  CSavingWriter writer(NullProgressSink());
  EXPECT_EQ(writer.RunSaving(nullptr), SavingOutcome::kFinished);
  EXPECT_EQ(writer.InsertsWritten(), 3);
  std::map<std::string, std::string> files = FolderFiles(dir);
  // Here operator[] does no harm: a missing file reads as empty text, the search finds nothing and
  // the expectation fails.
  EXPECT_NE(files["CreateDatabase.sql"].find("\r\nGO\r\nCreate Schema [archive]\r\n"), std::string::npos);
  EXPECT_FALSE(files.count("Tables_Create/Products_Create.sql"));
  EXPECT_NE(files["Tables_Create/archive.Products_Create.sql"].find("Create Table [archive].[Products] ("), std::string::npos);
  EXPECT_NE(files["PrimaryKey/PrimaryKeys.sql"].find("[archive].[Products] Add Constraint [PK_Shippers]"),
            std::string::npos);

  // The dbo table of that name alone: no schema to create.
  fs::remove_all(fs::u8path(dir));
  fs::create_directories(fs::u8path(dir));
  g_CheckedObjects.RemoveAll();
  g_CheckedObjects.AddTail(_CheckeTable{CString("Products(77)")});
  ResetSaveFailures();
  StartSaving();
  CSavingWriter second(NullProgressSink());
  EXPECT_EQ(second.RunSaving(nullptr), SavingOutcome::kFinished);
  EXPECT_EQ(second.InsertsWritten(), 77);
  EXPECT_EQ(ReadWholeFile(dir + "/CreateDatabase.sql"), "USE master\r\nCreate Database [NORTHWND]\r\n");
  fs::remove_all(fs::u8path(dir));
  // Puts the selection back by hand, since these globals outlive the test.
  g_SaveAll = 1;
  g_CheckedObjects.RemoveAll();
}

TEST(ModuleSchema, TheCreateHeadGetsTheSchemaWhereItNamesNone) {
  struct Case {
    const char* text;
    const char* table;  // the trigger table's schema
    const char* expected;
  } cases[] = {
      {"CREATE PROCEDURE p AS SELECT 1", "", "CREATE PROCEDURE [s].p AS SELECT 1"},
      {"create proc [p q] as select 1", "", "create proc [s].[p q] as select 1"},
      {"/* c */ -- note\r\nCreate\r\n  VIEW \"v\" AS SELECT 1", "", "/* c */ -- note\r\nCreate\r\n  VIEW [s].\"v\" AS SELECT 1"},
      {"CREATE FUNCTION s.f() RETURNS int AS BEGIN RETURN 1 END", "", "CREATE FUNCTION s.f() RETURNS int AS BEGIN RETURN 1 END"},
      {"CREATE VIEW [s] . [v] AS SELECT 1", "", "CREATE VIEW [s] . [v] AS SELECT 1"},
      {"CREATE TRIGGER t ON o FOR INSERT AS", "s", "CREATE TRIGGER [s].t ON [s].o FOR INSERT AS"},
      {"CREATE TRIGGER t ON s.o FOR INSERT AS", "s", "CREATE TRIGGER [s].t ON s.o FOR INSERT AS"},
      {"CREATE TRIGGER t ON DATABASE FOR CREATE_TABLE AS", "s", "CREATE TRIGGER [s].t ON DATABASE FOR CREATE_TABLE AS"},
      {"SELECT 1", "", "SELECT 1"},
      {"CREATE TABLE x (a int)", "", "CREATE TABLE x (a int)"},
      {"CREATE PROCEDURE", "", "CREATE PROCEDURE"},
      {"/* unclosed", "", "/* unclosed"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithSchemaInCreate(CString(c.text), CString("s"), CString(c.table)).ToUtf8(), c.expected) << c.text;
  // An empty schema, which is what SchemaNameOf gives for dbo, adds nothing. A ']' inside a schema
  // name is doubled within the brackets.
  EXPECT_EQ(WithSchemaInCreate(CString("CREATE VIEW v AS SELECT 1"), CString(), CString()).ToUtf8(),
            "CREATE VIEW v AS SELECT 1");
  EXPECT_EQ(WithSchemaInCreate(CString("CREATE VIEW v AS SELECT 1"), CString("a]b"), CString()).ToUtf8(),
            "CREATE VIEW [a]]b].v AS SELECT 1");
}

TEST(ReplayServerModel, SchemasMustExistAndCreateSchemaOpensItsBatch) {
  struct Case {
    const char* what;
    const char* createDatabase;
    std::vector<std::string> lines;  // of one script after "Use [D]"
    int inserted;
    int refused;
    const char* notCreated;  // "" for nothing refused
  } cases[] = {
      {"a table of a schema made before", "GO\r\nUse [D]\r\nGO\r\nCreate Schema [a]\r\n",
       {"Create Table [a].[T] ([x] int Not Null)", "Create Table [T] ([x] int Not Null)",
        "Insert into [a].[T] Values(1)", "Alter Table [a].[T] Add Constraint [PK] Primary Key([x])",
        "Alter Table [T] Add Constraint [PK] Primary Key([x])", "Create Index [I] On [a].[T]([x])"},
       1, 0, ""},
      {"a table of a schema never made", "", {"Create Table [a].[T] ([x] int Not Null)", "Insert into [a].[T] Values(1)"}, 0, 1,
       "schema [a] does not exist"},
      {"a foreign key across schemas", "GO\r\nUse [D]\r\nGO\r\nCreate Schema [a]\r\n",
       {"Create Table [a].[P] ([id] int Not Null)", "Alter Table [a].[P] Add Constraint [PK_P] Primary Key([id])",
        "Create Table [C] ([p] int Null)", "Alter table [C] Add Constraint [FK] Foreign Key([p]) References [P]([id])"},
       0, 0, "no table [P]"},
      {"Create Schema after another statement of its batch", "GO\r\nUse [D]\r\nCreate Schema [a]\r\n", {}, 0, 0,
       "first statement in a query batch"},
      {"a schema every database has", "GO\r\nUse [D]\r\nGO\r\nCreate Schema [guest]\r\n", {}, 0, 0, "already a schema"},
  };
  for (const Case& c : cases) {
    std::string dir = MakeTempDir("model-schemas");
    ReplayServer server;
    // Writes a script and runs it on the server by the command line a batch file would hold. The
    // failed assertion would leave this lambda alone, not the test.
    auto run = [&](const std::string& name, const std::string& text) {
      ASSERT_TRUE(WriteNewFile(CString::FromUtf8(dir + "/" + name), text));
      server.RunCommand(g_SqlCmdPrefix.ToUtf8() + name, dir + "/" + name, name);
    };
    // The database script runs first, because s.sql starts by using the database and may need the
    // schema made there.
    run("CreateDatabase.sql", std::string("USE master\r\nCreate Database [D]\r\n") + c.createDatabase);
    std::string text = "Use [D]\r\n";
    for (const std::string& line : c.lines) text += line + "\r\n";
    run("s.sql", text);
    EXPECT_EQ(server.rowsInserted, c.inserted) << c.what;
    EXPECT_EQ(server.rowsRefused, c.refused) << c.what;
    std::string reasons;
    for (const ReplayServer::Refusal& r : server.notCreated) reasons += r.what + ": " + r.reason + "\n";
    for (const ReplayServer::Refusal& r : server.refusedRows) reasons += r.what + ": " + r.reason + "\n";
    // A case with an expected reason looks for it anywhere in the collected text; an empty one
    // demands that nothing at all was refused.
    if (*c.notCreated) EXPECT_NE(reasons.find(c.notCreated), std::string::npos) << c.what << "\n" << reasons;
    else EXPECT_EQ(reasons, "") << c.what;
    fs::remove_all(dir);
  }
}
}  // namespace
