// The list pane's definition previews: statements of real keys, indexes, foreign keys and checks, module
// texts as rows, and the rules that only a small catalogue shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/DdlPreview.h"
#include "export/DefinitionBytes.h"
#include "export/KeyWorkLists.h"
#include "reader/Catalogue.h"
#include "reader/DefinitionText.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/reader/CatalogueTestSupport.h"

namespace {
std::vector<std::string> Rows(const ListPreview& p) {
  std::vector<std::string> out;
  for (const CString& r : p.rows) out.push_back(r.ToUtf8());
  return out;
}

// The id of the first user table of that name; 0 without one.
int64_t TableId(const char* name) {
  for (const _SYSOBJECTS& t : g_UserTables)
    if (t.m_name == CString(name)) return t.m_objectId;
  ADD_FAILURE() << "no table " << name;
  return 0;
}

// The one row of a preview that must show caption.
std::string Statement(const ListPreview& p, const char* caption) {
  EXPECT_EQ(p.change, ListPreview::Change::kShown);
  EXPECT_EQ(p.columnCaption.ToUtf8(), caption);
  EXPECT_EQ(p.rows.size(), 1u);
  return p.rows.empty() ? std::string() : p.rows[0].ToUtf8();
}

TEST(DdlPreviewFixture, Northwind2008KeysIndexesForeignKeysChecksAndModules) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-northwind")));
  const int64_t details = TableId("Order Details");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("PK_Order_Details"), CString("Primary Keys(1)"), details),
                      "DDL For Primary Key"),
            "Alter Table Order Details Add Constraint PK_Order_Details Primary Key(OrderID,ProductID)");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("OrdersOrder_Details"), CString("Indexes(4)"), details),
                      "DDL For Indexes"),
            "Create Index OrdersOrder_Details On Order Details(OrderID)");
  // Employees and Customers each have an index PostalCode: each shows its own table's.
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("PostalCode"), CString("Indexes(2)"), TableId("Employees")),
                      "DDL For Indexes"),
            "Create Index PostalCode On Employees(PostalCode)");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("PostalCode"), CString("Indexes(4)"), TableId("Customers")),
                      "DDL For Indexes"),
            "Create Index PostalCode On Customers(PostalCode)");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("FK_Order_Details_Products"), CString("Foreign Keys(2)"), details),
                      "DDL For Foreign Key"),
            "Alter table Order Details Add Constraint FK_Order_Details_Products Foreign Key(ProductID) References "
            "Products(ProductID)");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("CK_Discount"), CString("Constraints(3)"), details),
                      "DDL For Check Constraint"),
            "Alter Table Order Details Add Constraint CK_Discount Check ([Discount]>=(0) AND [Discount]<=(1))");
  // A self-reference: the referencing and the referenced table are the same.
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("FK_Employees_Employees"), CString("Foreign Keys(1)"),
                                           TableId("Employees")),
                      "DDL For Foreign Key"),
            "Alter table Employees Add Constraint FK_Employees_Employees Foreign Key(ReportsTo) References "
            "Employees(EmployeeID)");
  EXPECT_EQ(g_ParentColumns.GetCount(), 1u);

  // A procedure: one row per line of its stored text, empty lines included.
  ListPreview procedure = ObjectDefinitionPreview(CString("Ten Most Expensive Products"));
  ASSERT_EQ(procedure.change, ListPreview::Change::kShown);
  EXPECT_EQ(procedure.columnCaption, CString("DDL For Programmability"));
  std::vector<std::string> rows = Rows(procedure);
  ASSERT_GT(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, 35), "-- Batch submitted through debugger");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], "create procedure \"Ten Most Expensive Products\" AS");
  EXPECT_EQ(rows[3], "SET ROWCOUNT 10");
  EXPECT_EQ(rows.back(), "");  // the text ends with a line break
  // The rows are the repaired text's lines.
  std::string joined;
  for (size_t i = 0; i < rows.size(); ++i) joined += (i ? "\r\n" : "") + rows[i];
  int64_t id = 0;
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_name == CString("Ten Most Expensive Products")) id = o.m_objectId;
  std::string text = FindModuleText(id).ToUtf8();
  EXPECT_EQ(joined, text);
  EXPECT_EQ(ObjectDefinitionPreview(CString("No Such Module")).change, ListPreview::Change::kNothing);
}

TEST(DdlPreviewFixture, DescendingAndIncludedIndexColumns) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v611-kigg")));
  std::string story = Statement(
      KeyDefinitionPreview(CString("IX_Story_PublishedOn"), CString("Indexes(5)"), TableId("Story")), "DDL For Indexes");
  EXPECT_EQ(story, "Create Index IX_Story_PublishedOn On Story(PublishedOn DESC) Include(Title)") << story;
  std::string vote = Statement(
      KeyDefinitionPreview(CString("IX_Vote_Timestamp"), CString("Indexes(2)"), TableId("Vote")), "DDL For Indexes");
  EXPECT_NE(vote.find(" DESC)"), std::string::npos) << vote;
  EXPECT_EQ(vote.find("Include"), std::string::npos) << vote;
}

// A 2000 file's key columns and module texts are not read: the preview says so, in place of a statement
// with empty parentheses or the list left without rows under the previous heading.
TEST(DdlPreviewFixture, KeysAndModulesOf2000FilesSayWhatIsNotRead) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v539-pubs")));
  const _SYSOBJECTS* pk = nullptr;
  const _SYSOBJECTS* fk = nullptr;
  const _SYSOBJECTS* procedure = nullptr;
  for (const _SYSOBJECTS& o : g_AllObjects) {
    if (o.m_type == "PK" && !pk) pk = &o;
    if (o.m_type == "F " && !fk) fk = &o;
    if (o.m_type == "P " && !procedure) procedure = &o;
  }
  ASSERT_TRUE(pk && fk && procedure);
  EXPECT_EQ(Statement(KeyDefinitionPreview(pk->m_name, CString("Primary Keys(1)"), pk->m_parentId), "DDL For Primary Key"),
            "-- Primary Key " + pk->m_name.ToUtf8() + ": its columns are not read from SQL Server 2000 files");
  EXPECT_EQ(Statement(KeyDefinitionPreview(fk->m_name, CString("Foreign Keys(1)"), fk->m_parentId), "DDL For Foreign Key"),
            "-- Foreign Key " + fk->m_name.ToUtf8() + ": its columns are not read from SQL Server 2000 files");
  EXPECT_EQ(Statement(ObjectDefinitionPreview(procedure->m_name), "DDL For Programmability"),
            "-- Module " + procedure->m_name.ToUtf8() + ": its text is not read from SQL Server 2000 files");
  g_Is2000 = 0;
}

class DdlPreviewRules : public testing::Test {
 protected:
  void SetUp() override {
    ClearCatalogueLists();
    g_Is2000 = 0;  // the rules of the newer files
    m_savedReader = g_ReadDefinitionBytes;
    g_ReadDefinitionBytes = ReadFakeFileText;
    g_FakeFileText = "@";  // an offset of 0 means "no text"
  }
  void TearDown() override {
    g_ReadDefinitionBytes = m_savedReader;
    g_FakeFileText.clear();
    ClearCatalogueLists();
  }
  void AddModule(const char* name, int32_t id, const std::string& text) {
    ExportTest::AddObject(name, id, 0, "P ");
    int64_t at = static_cast<int64_t>(g_FakeFileText.size());
    g_FakeFileText += "hdr---" + text;
    g_Procedures.AddTail(_Procedures{id, at, static_cast<int32_t>(text.size())});
  }
  DefinitionBytesReader m_savedReader = nullptr;
};

TEST_F(DdlPreviewRules, ModuleTextRows) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"Leading", "\r\n\r\nCREATE VIEW v AS\r\nSELECT\t1", {"CREATE VIEW v AS", "SELECT 1"}},
      {"Inner", "a\r\n\r\nb", {"a", "", "b"}},
      {"EndsWithBreak", "a\r\n", {"a", ""}},
      {"NoBreak", "a b\rc", {"a b\rc"}},
      // Lone LF line ends, as most modules of real 2008 files store them; a lone CR stays in its row.
      {"LfLines", "\n\nCREATE VIEW v AS\nSELECT\t1\n\nFROM t\r\nWHERE x\rY\n", {"CREATE VIEW v AS", "SELECT 1", "", "FROM t", "WHERE x\rY", ""}},
      {"Empty", "", {""}},
  };
  int32_t id = 10;
  for (const Case& c : cases) AddModule(c.name, id++, c.text);
  for (const Case& c : cases) {
    ListPreview p = ObjectDefinitionPreview(CString(c.name));
    EXPECT_EQ(p.change, ListPreview::Change::kShown) << c.name;
    EXPECT_EQ(Rows(p), c.rows) << c.name;
  }
  // A module without a located text shows nothing.
  ExportTest::AddObject("NoText", 40, 0, "P ");
  g_Procedures.AddTail(_Procedures{40, 0, 5});
  EXPECT_EQ(ObjectDefinitionPreview(CString("NoText")).change, ListPreview::Change::kNothing);
}

TEST_F(DdlPreviewRules, KeysAndIndexesByTheirFolder) {
  ExportTest::AddTable("Orders", 10);
  ExportTest::AddTable("Archive", 20);
  for (auto [name, id] : {std::pair{"Id", 1}, {"Cust]omer", 2}, {"Date", 3}})
    ExportTest::AddColumn(10, name, static_cast<int16_t>(id), 56);
  ExportTest::AddColumn(20, "Old", 1, 56);
  ExportTest::AddObject("PK_Orders", 100, 10, "PK");
  ExportTest::AddObject("UQ_Date", 101, 10, "UQ");
  ExportTest::AddIndex(10, "PK_Orders", 1);
  ExportTest::AddIndex(10, "UQ_Date", 2, 11);
  ExportTest::AddIndex(20, "IX_Shared", 2);  // the archive's index of that name comes first in the catalogue
  ExportTest::AddIndex(10, "IX_Shared", 3);
  ExportTest::AddIndex(10, "UX_Id", 4, 11);
  ExportTest::AddIndex(10, "IX_NoKeys", 5);
  ExportTest::AddKey(10, 1, 1);
  ExportTest::AddKey(10, 1, 2);
  ExportTest::AddKey(10, 2, 3);
  ExportTest::AddKey(10, 2, 1, false, true);  // an included column is no key column
  ExportTest::AddKey(20, 2, 1);
  ExportTest::AddKey(10, 3, 2, true);
  ExportTest::AddKey(10, 4, 1);

  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("PK_Orders"), CString("Primary Keys(1)"), 10), "DDL For Primary Key"),
            "Alter Table Orders Add Constraint PK_Orders Primary Key(Id,Cust]omer)");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("UQ_Date"), CString("Unique Keys(1)"), 10), "DDL For Unique Key"),
            "Alter Table Orders Add Constraint UQ_Date Unique Key(Date)");
  // An index is found by its table and name: each table shows its own.
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("IX_Shared"), CString("Indexes(3)"), 10), "DDL For Indexes"),
            "Create Index IX_Shared On Orders(Cust]omer DESC)");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("IX_Shared"), CString("Indexes(1)"), 20), "DDL For Indexes"),
            "Create Index IX_Shared On Archive(Old)");
  EXPECT_EQ(KeyDefinitionPreview(CString("UX_Id"), CString("Indexes(1)"), 20).change, ListPreview::Change::kNothing);
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("UX_Id"), CString("Indexes(3)"), 10), "DDL For Indexes"),
            "Create Unique Index UX_Id On Orders(Id)");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("IX_NoKeys"), CString("Indexes(3)"), 10), "DDL For Indexes"),
            "Create Index IX_NoKeys On Orders()");
  EXPECT_EQ(KeyDefinitionPreview(CString("IX_Missing"), CString("Indexes(3)"), 10).change, ListPreview::Change::kNothing);
  // An index name under a folder that is not an index folder names no statement form: the list is emptied.
  EXPECT_EQ(KeyOrIndexPreview(10, CString("IX_Shared"), CString("Primary Keys(1)")).change, ListPreview::Change::kEmptied);
  EXPECT_TRUE(CaptionBeginsWith(CString("Indexes(0)"), "Indexes"));
  EXPECT_FALSE(CaptionBeginsWith(CString("My Indexes"), "Indexes"));
}

TEST_F(DdlPreviewRules, ForeignKeysChecksAndNamesBorneTwice) {
  ExportTest::AddTable("Lines", 20);
  ExportTest::AddTable("Orders", 10);
  ExportTest::AddColumn(20, "OrderId", 1, 56);
  ExportTest::AddColumn(10, "Id", 1, 56);
  ExportTest::AddObject("FK_Lines", 200, 20, "F ");
  ExportTest::AddObject("FK_Empty", 201, 20, "F ");
  ExportTest::AddObject("CK_Qty", 300, 20, "C ");
  ExportTest::AddObject("CK_NoText", 301, 20, "C ");
  g_SysConstraints.AddTail(_SysConstraints{28, 200, 20, 1});
  g_SysConstraints.AddTail(_SysConstraints{29, 200, 10, 1});
  g_FakeFileText += "([Qty]>(0))";
  g_CheckConstraints.AddTail(_Check_Constraints{300, 1, 11});

  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("FK_Lines"), CString("Foreign Keys(2)"), 20), "DDL For Foreign Key"),
            "Alter table Lines Add Constraint FK_Lines Foreign Key(OrderId) References Orders(Id)");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("FK_Empty"), CString("Foreign Keys(2)"), 20), "DDL For Foreign Key"),
            "Alter table Lines Add Constraint FK_Empty Foreign Key() References ()");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("CK_Qty"), CString("Constraints(2)"), 20), "DDL For Check Constraint"),
            "Alter Table Lines Add Constraint CK_Qty Check ([Qty]>(0))");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("CK_NoText"), CString("Constraints(2)"), 20), "DDL For Check Constraint"),
            "Alter Table Lines Add Constraint CK_NoText Check ");

  // Two objects bearing one name: each is shown in turn, the last in catalogue order stays.
  ExportTest::AddObject("Twice", 400, 20, "F ");
  ExportTest::AddObject("Twice", 401, 10, "C ");
  EXPECT_EQ(Statement(KeyDefinitionPreview(CString("Twice"), CString("Constraints(1)"), 20), "DDL For Check Constraint"),
            "Alter Table Orders Add Constraint Twice Check ");
}
}  // namespace
