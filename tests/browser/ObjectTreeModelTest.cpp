// The object tree built from the catalogue: real files first (captions, counts, the listed items and
// their order), then small catalogues for the selection rules no fixture shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "browser/ObjectTreeModel.h"
#include "reader/Catalogue.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/reader/ReferenceJson.h"

namespace {
// Takes one level of children in stored order, so a comparison against its result checks the order
// of the items as well as their names.
std::vector<std::string> Captions(const ObjectTreeNode& node) {
  std::vector<std::string> out;
  for (const ObjectTreeNode& c : node.children) out.push_back(c.caption.ToUtf8());
  return out;
}

// Matches the whole caption, count included, so looking for "Employees(9)" also checks the row
// count. The pointer leads into the given tree, and null means no match, which callers must rule
// out before using it.
const ObjectTreeNode* ChildNamed(const ObjectTreeNode& node, const std::string& caption) {
  for (const ObjectTreeNode& c : node.children)
    if (c.caption.ToUtf8() == caption) return &c;
  return nullptr;
}

// Every listed node in list order, as (caption, kind).
void CollectListed(const ObjectTreeNode& node, std::map<int, const ObjectTreeNode*>& out) {
  // The map is keyed by list order, so two nodes with the same number would leave one entry. The
  // size checks on the result therefore also catch duplicate numbers. The pointers are good as
  // long as the tree is.
  if (node.listed) out[node.listOrder] = &node;
  for (const ObjectTreeNode& c : node.children) CollectListed(c, out);
}

// AnalyseFile fills the global catalogue lists, and BuildObjectTree then reads them. The string
// passed to it only becomes the root's caption, so the analysis has to come first and the path
// need not exist.
TEST(ObjectTreeFixture, Northwind2008TablesFoldersAndProgrammability) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-northwind")));
  JsonValue ref = ParseJson(ReadWholeFile(FixturePath("expected/v655-northwind.json")));
  ObjectTreeNode root = BuildObjectTree(CString("C:\\data\\northwnd.mdf"));

  EXPECT_EQ(root.caption, CString("C:\\data\\northwnd.mdf"));
  ASSERT_EQ(Captions(root), (std::vector<std::string>{"Tables(13)", "Programmability"}));
  const ObjectTreeNode& tables = root.children[0];
  // Stops the test on a mismatch, because the loop below uses one index for both the tree's tables
  // and the reference's.
  ASSERT_EQ(tables.children.size(), ref["tables"].items.size());
  for (size_t i = 0; i < tables.children.size(); ++i) {
    const JsonValue& t = ref["tables"].items[i];
    const ObjectTreeNode& table = tables.children[i];
    SCOPED_TRACE(t["name"].text);
    EXPECT_EQ(table.caption.ToUtf8(), t["name"].text + "(" + t["rowCount"].text + ")");
    EXPECT_EQ(table.kind, TreeItemKind::kTable);
    // The six folders have fixed places that the indexes below rely on: 0 columns, 1 primary keys,
    // 2 unique keys, 3 foreign keys, 4 indexes, 5 constraints.
    ASSERT_EQ(table.children.size(), 6u);
    EXPECT_EQ(table.children[0].caption.ToUtf8(), "Columns(" + std::to_string(t["columns"].items.size()) + ")");
    // Keys and foreign keys as the reference lists them; the tree's folders keep catalogue order.
    std::vector<std::string> pk, fks, checks;
    for (const JsonValue& k : t["keys"].items)
      if (k["kind"].text == "PK") pk.push_back(k["name"].text);
    for (const JsonValue& f : t["foreignKeys"].items) fks.push_back(f["name"].text);
    for (const JsonValue& c : t["checkConstraints"].items) checks.push_back(c["name"].text);
    EXPECT_EQ(Captions(table.children[1]), pk);
    EXPECT_EQ(table.children[1].caption.ToUtf8(), "Primary Keys(" + std::to_string(pk.size()) + ")");
    // Both sides are sorted because the reference and the catalogue may order the names
    // differently. This compares which keys are shown, not their order.
    std::sort(fks.begin(), fks.end());
    std::vector<std::string> shownFks = Captions(table.children[3]);
    std::sort(shownFks.begin(), shownFks.end());
    EXPECT_EQ(shownFks, fks);
    std::vector<std::string> shownChecks = Captions(table.children[5]);
    std::sort(checks.begin(), checks.end());
    std::sort(shownChecks.begin(), shownChecks.end());
    EXPECT_EQ(shownChecks, checks);
    EXPECT_EQ(table.children[2].caption, CString("Unique Keys(0)"));
    for (const ObjectTreeNode& folder : table.children) {
      // Folders below a table and their items stay out of the list, so they must not take up list
      // numbers. The total of 43 further down depends on this.
      EXPECT_FALSE(folder.listed);
      for (const ObjectTreeNode& item : folder.children) EXPECT_FALSE(item.listed);
    }
  }

  const ObjectTreeNode* employees = ChildNamed(tables, "Employees(9)");
  ASSERT_NE(employees, nullptr);
  std::vector<std::string> columns = Captions(employees->children[0]);
  ASSERT_EQ(columns.size(), 18u);
  EXPECT_EQ(columns[0], "EmployeeID(int,Not Null)");
  // The length shown for nvarchar counts characters, not the bytes that the catalogue stores.
  EXPECT_EQ(columns[1], "LastName(nvarchar(20),Not Null)");
  EXPECT_EQ(columns[3], "Title(nvarchar(30),Null)");
  EXPECT_EQ(columns[5], "BirthDate(datetime,Null)");
  EXPECT_EQ(columns[14], "Photo(image,Null)");
  EXPECT_EQ(columns[15], "Notes(ntext,Null)");
  EXPECT_EQ(Captions(employees->children[4]), (std::vector<std::string>{"LastName", "PostalCode"}));
  EXPECT_EQ(Captions(employees->children[5]), std::vector<std::string>{"CK_Birthdate"});

  const ObjectTreeNode* details = ChildNamed(tables, "Order Details(2155)");
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(Captions(details->children[0]),
            (std::vector<std::string>{"OrderID(int,Not Null)", "ProductID(int,Not Null)", "UnitPrice(money,Not Null)",
                                      "Quantity(smallint,Not Null)", "Discount(real,Not Null)"}));
  // The index behind the primary key is missing here because it bears the key's name and is shown
  // under Primary Keys instead.
  EXPECT_EQ(Captions(details->children[4]),
            (std::vector<std::string>{"OrderID", "OrdersOrder_Details", "ProductID", "ProductsOrder_Details"}));
  // Customers has an index named Region, the name of a table: it is not listed.
  const ObjectTreeNode* customers = ChildNamed(tables, "Customers(91)");
  ASSERT_NE(customers, nullptr);
  EXPECT_EQ(Captions(customers->children[4]), (std::vector<std::string>{"City", "CompanyName", "PostalCode"}));

  const ObjectTreeNode& programmability = root.children[1];
  EXPECT_EQ(Captions(programmability),
            (std::vector<std::string>{"Procedures(7)", "Functions(0)", "Triggers(0)", "Views(16)"}));
  std::map<std::string, std::string> typeOf;
  for (const JsonValue& m : ref["modules"].items) typeOf[m["name"].text] = m["type"].text;
  // A module the reference does not know gets an empty string from the map, which differs from the
  // type code and fails the check.
  for (const ObjectTreeNode& item : programmability.children[0].children) EXPECT_EQ(typeOf[item.caption.ToUtf8()], "P ");
  for (const ObjectTreeNode& item : programmability.children[3].children) EXPECT_EQ(typeOf[item.caption.ToUtf8()], "V ");

  // The listed items: root, Tables, the 13 tables, the 23 modules, the four folders, Programmability.
  std::map<int, const ObjectTreeNode*> listed;
  CollectListed(root, listed);
  // The sum is 43, so the numbers run from 0 to 42: root 0, Tables 1, tables 2 to 14, modules 15
  // to 37, folders 38 to 41, Programmability 42.
  ASSERT_EQ(listed.size(), 2u + 13u + 23u + 5u);
  EXPECT_EQ(listed.begin()->first, 0);
  // With 43 different keys, a first key of 0 and a last key of 42 leave no room for a gap in the
  // numbering.
  EXPECT_EQ(listed.rbegin()->first, static_cast<int>(listed.size()) - 1);
  EXPECT_EQ(listed[0], &root);
  EXPECT_EQ(listed[1], &tables);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(listed[2 + i], &tables.children[i]);
  EXPECT_EQ(listed[38]->caption, CString("Procedures(7)"));
  EXPECT_EQ(listed[41]->caption, CString("Views(16)"));
  EXPECT_EQ(listed[42], &programmability);
  for (int i = 15; i < 38; ++i) {
    TreeItemKind k = listed[i]->kind;
    EXPECT_TRUE(k == TreeItemKind::kProcedure || k == TreeItemKind::kView) << i;
  }
}

TEST(ObjectTreeFixture, FilesWithoutUserTablesOrFrom2000) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v539-model")));
  ObjectTreeNode model = BuildObjectTree(CString("model"));
  // The Tables folder is present even when it has nothing to hold, so the root's child 0 can be
  // used without a check.
  EXPECT_EQ(model.children[0].caption, CString("Tables(0)"));
  EXPECT_TRUE(model.children[0].children.empty());

  // 2000: folders and keys come from sysobjects and sysindexes; nothing reads key columns there.
  ASSERT_TRUE(AnalyseFile(MdfPath("v539-pubs")));
  ObjectTreeNode pubs = BuildObjectTree(CString("pubs"));
  EXPECT_EQ(pubs.children[0].caption, CString("Tables(11)"));
  const ObjectTreeNode& triggers = pubs.children[1].children[2];
  EXPECT_EQ(triggers.caption, CString("Triggers(1)"));
}

class ObjectTreeRules : public testing::Test {
 protected:
  // The catalogue lists are global and still hold the rows of whichever file was analysed before.
  // Clearing them first lets a rule test count on seeing just the rows it adds.
  void SetUp() override { ClearCatalogueLists(); }
  void TearDown() override { ClearCatalogueLists(); }
  // Appends one index entry. The order of the calls becomes the catalogue order, which decides
  // both the table's row count and which of two entries with one index id is kept.
  static void AddIndexRows(int32_t table, const char* name, int16_t indexId, int32_t rows) {
    _SYSINDEXES e;
    e.m_objectId = table;
    e.m_name = CString(name);
    e.m_indexId = indexId;
    e.m_rowCount = rows;
    g_AllIndexes.AddTail(e);
  }
};

TEST_F(ObjectTreeRules, RowCountsKeysAndIndexes) {
  ExportTest::AddTable("b", 10);
  ExportTest::AddTable("A", 20);
  ExportTest::AddTable("c", -5);  // a negative id: index ids are sign-extended before comparing
  // The count 7 differs from the 8 of the later entries, so the caption "b(8)" shows that the last
  // entry was used and not the first. Having no name, this entry gives no index item.
  AddIndexRows(10, "", 0, 7);
  AddIndexRows(10, "PK_b", 1, 8);  // the last entry of the table gives the count
  AddIndexRows(10, "PK_b", 1, 8);  // a second unit of the same index: one item
  // Names that begin with _WA_Sys_ belong to statistics the server creates by itself and are left
  // out. The next name merely contains that text and is listed.
  AddIndexRows(10, "_WA_Sys_00000002_1", 2, 8);
  AddIndexRows(10, "IX_WA_Sys_x", 3, 8);
  AddIndexRows(10, "pk_b", 4, 8);  // differs from the key's name in case only: listed
  AddIndexRows(10, "A", 5, 8);     // a table's name: not listed
  AddIndexRows(10, "IX_twice", 6, 8);
  AddIndexRows(10, "IX_twice_again", 6, 8);  // same index id: the first entry wins
  AddIndexRows(-5, "IX_c", 2, 3);
  ExportTest::AddObject("PK_b", 100, 10, "PK");
  ExportTest::AddObject("PK_b2", 101, 10, "PK");  // a second primary key of one table is not shown
  ExportTest::AddObject("UQ_b", 102, 10, "UQ");
  ExportTest::AddObject("FK_b", 103, 10, "F ");
  ExportTest::AddObject("CK_b", 104, 10, "C ");
  // Belongs to table 20, so it must appear under A and leave b's constraint count at 1.
  ExportTest::AddObject("CK_A", 105, 20, "C ");

  ObjectTreeNode root = BuildObjectTree(CString("f.mdf"));
  const ObjectTreeNode& tables = root.children[0];
  // Tables keep the order in which they were added, not alphabetical order. A has no index entry
  // at all and shows 0.
  EXPECT_EQ(Captions(tables), (std::vector<std::string>{"b(8)", "A(0)", "c(3)"}));
  const ObjectTreeNode& b = tables.children[0];
  EXPECT_EQ(Captions(b), (std::vector<std::string>{"Columns(0)", "Primary Keys(1)", "Unique Keys(1)", "Foreign Keys(1)",
                                                   "Indexes(3)", "Constraints(1)"}));
  EXPECT_EQ(Captions(b.children[1]), std::vector<std::string>{"PK_b"});
  // A key item carries the id of the constraint object, not that of its table (10) or of its index
  // (1).
  EXPECT_EQ(b.children[1].children[0].objectId, 100);
  // Of b's nine entries three remain: the unnamed one, both PK_b units, the statistics entry, the
  // one named like table A and the repeated index id 6 drop out.
  EXPECT_EQ(Captions(b.children[4]), (std::vector<std::string>{"IX_WA_Sys_x", "pk_b", "IX_twice"}));
  EXPECT_EQ(Captions(tables.children[1].children[5]), std::vector<std::string>{"CK_A"});
  EXPECT_EQ(Captions(tables.children[2].children[4]), std::vector<std::string>{"IX_c"});
}

// Type codes are two characters padded with a blank, and they are compared with case. "p " and the
// unpadded "P" therefore match no folder, and "PK" is a constraint, not a module. Seven of the ten
// objects are placed.
TEST_F(ObjectTreeRules, ModulesGoToTheirFoldersByExactTypeCode) {
  ExportTest::AddTable("T", 1);
  const std::pair<const char*, const char*> modules[] = {
      {"p1", "P "}, {"x1", "X "}, {"f1", "FN"}, {"f2", "IF"}, {"f3", "TF"}, {"tr1", "TR"},
      {"v1", "V "}, {"lower", "p "}, {"short", "P"}, {"key", "PK"}};
  int64_t id = 50;
  for (auto [name, type] : modules) ExportTest::AddObject(name, id++, 1, type);
  ObjectTreeNode root = BuildObjectTree(CString("r"));
  const ObjectTreeNode& p = root.children[1];
  EXPECT_EQ(Captions(p), (std::vector<std::string>{"Procedures(2)", "Functions(3)", "Triggers(1)", "Views(1)"}));
  EXPECT_EQ(Captions(p.children[0]), (std::vector<std::string>{"p1", "x1"}));
  EXPECT_EQ(Captions(p.children[1]), (std::vector<std::string>{"f1", "f2", "f3"}));
  EXPECT_EQ(p.children[2].children[0].kind, TreeItemKind::kTrigger);
  // List order: root, Tables, T, then the modules in catalogue order, the folders, Programmability.
  std::map<int, const ObjectTreeNode*> listed;
  // The walk meets a folder before its modules, but the map sorts by list number, so the order
  // checked below is the numbering and not the shape of the tree: p1 comes before Procedures(2),
  // which is its parent.
  CollectListed(root, listed);
  std::vector<std::string> order;
  for (auto& [i, node] : listed) order.push_back(node->caption.ToUtf8());
  EXPECT_EQ(order, (std::vector<std::string>{"r", "Tables(1)", "T(0)", "p1", "x1", "f1", "f2", "f3", "tr1", "v1",
                                             "Procedures(2)", "Functions(3)", "Triggers(1)", "Views(1)",
                                             "Programmability"}));
}

TEST_F(ObjectTreeRules, ColumnCaptions) {
  struct Case {
    const char* name;
    uint8_t typeId;
    int16_t length;
    uint8_t precision, scale, status;
    const char* caption;
  };
  // Decimal and numeric show precision and scale and ignore the length; time and datetime2 show
  // the scale alone, so precision 16 and scale 7 give time(7). nvarchar halves its byte length,
  // 100 to 50, while char takes it as it is. A length of -1 becomes max, and varbinary and binary
  // show no length. Status 1 and 3 read Not Null, 0 and 2 Null. Status 9 reads Unknown although
  // its lowest bit is set, so testing that bit alone would not do.
  const Case cases[] = {
      {"Price", 106, 9, 18, 2, 1, "Price(decimal(18,2),Not Null)"},
      {"Amount", 108, 5, 9, 0, 0, "Amount(numeric(9,0),Null)"},
      {"Notes", 167, -1, 0, 0, 0, "Notes(varchar(max),Null)"},
      {"Code", 175, 10, 0, 0, 2, "Code(char(10),Null)"},
      {"Title", 231, 100, 0, 0, 0, "Title(nvarchar(50),Null)"},
      {"Body", 231, -1, 0, 0, 0, "Body(nvarchar(max),Null)"},
      {"Id", 56, 4, 10, 0, 1, "Id(int,Not Null)"},
      {"Blob", 165, 16, 0, 0, 0, "Blob(varbinary,Null)"},
      {"Raw", 173, 16, 0, 0, 3, "Raw(binary,Not Null)"},
      {"Start", 41, 5, 16, 7, 0, "Start(time(7),Null)"},
      {"When", 42, 8, 27, 7, 0, "When(datetime2(7),Null)"},
      {"Odd", 56, 4, 10, 0, 9, "Odd(int,Unknown)"},
      {"Strange", 37, 4, 0, 0, 0, "Strange(no such datatype exist,Null)"},
  };
  for (const Case& c : cases) {
    _SYSCOLUMNS column;
    column.m_name = CString(c.name);
    column.m_typeId = c.typeId;
    column.m_length = c.length;
    column.m_precision = c.precision;
    column.m_scale = c.scale;
    column.m_status = c.status;
    // The caption is built from the column's own fields, so these cases need no table and no
    // catalogue rows.
    EXPECT_EQ(ColumnCaption(column).ToUtf8(), c.caption);
  }

  // Column order by column id whatever the catalogue order.
  ExportTest::AddTable("T", 1);
  // Added as 3, 1, 2, so keeping the catalogue order would put "third" first and fail the
  // comparison.
  ExportTest::AddColumn(1, "third", 3, 56);
  ExportTest::AddColumn(1, "first", 1, 56);
  ExportTest::AddColumn(1, "second", 2, 56);
  ObjectTreeNode root = BuildObjectTree(CString("r"));
  EXPECT_EQ(Captions(root.children[0].children[0].children[0]),
            (std::vector<std::string>{"first(int,Not Null)", "second(int,Not Null)", "third(int,Not Null)"}));
}
}  // namespace
