// The page walk of a record load on a small synthetic 2008 file: which allocation unit is followed,
// which pages of its chain are decoded, the row count as quota, tables without rows, same-named tables
// (of two schemas) each loaded by its object id.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "browser/ColumnTypeIds.h"
#include "browser/RecordLoading.h"
#include "reader/MdfRepair.h"
#include "tests/browser/RecordTestSupport.h"

namespace {
constexpr int64_t kTable = 901;
constexpr int64_t kTwin = 902;  // a second table with the same name
using Rows = std::vector<std::vector<std::string>>;

RecordSpec Row(int32_t id, const std::string& text, uint8_t status = 0x30) {
  RecordSpec r;
  r.status = status;
  r.fixed = Int32Bytes(id);
  r.columnCount = 2;
  r.vars = {Ascii(text)};
  return r;
}

// An IAM page whose single-page slots list the given pages.
void Iam(SyntheticPage& page, int32_t objectId, const std::vector<int32_t>& pages) {
  page.Type(10).ObjectId(objectId);
  for (size_t k = 0; k < pages.size() && k < 8; ++k) page.U32(142 + 6 * k, static_cast<uint32_t>(pages[k])).U16(146 + 6 * k, 1);
}

_SYSINDEXES Entry(int64_t table, int32_t firstIam, int32_t unitObject, uint8_t unitType, int32_t rows) {
  _SYSINDEXES e;
  e.m_objectId = static_cast<int32_t>(table);
  e.m_indexId = 1;
  e.m_firstIamPage = firstIam;
  e.m_allocUnitObjId = unitObject;
  e.m_allocUnitType = unitType;
  e.m_rowCount = rows;
  return e;
}

class RecordWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearCatalogueLists();
    ClearReaderWorkLists();
    g_Is2008 = 1;
    // Page 20: the in-row unit's IAM, listing page 21 twice, page 22 (another unit's page) and page 23.
    Iam(m_file.Page(20), 77, {21, 22, 21, 23});
    m_file.Page(21).Type(1).ObjectId(77);
    for (int i = 1; i <= 3; ++i) m_file.Page(21).AddRecord(Row(i, "r" + std::to_string(i)).Bytes());
    m_file.Page(21).AddRecord(Row(99, "ghost", 0x3C).Bytes());
    m_file.Page(22).Type(1).ObjectId(78).AddRecord(Row(50, "foreign").Bytes());
    m_file.Page(23).Type(1).ObjectId(77).AddRecord(Row(4, "r4").Bytes());
    // Page 30: the large-object unit's IAM, listed first, with a text page whose record looks like a row.
    Iam(m_file.Page(30), 79, {31});
    m_file.Page(31).Type(3).ObjectId(79).AddRecord(Row(7, "blob", 0x08).Bytes());

    AddTable(kTable, "T");
    g_AllIndexes.AddTail(Entry(kTable, 30, 79, 2, 4));
    g_AllIndexes.AddTail(Entry(kTable, 20, 77, 1, 4));
    g_TableIndexes.AddTail(Entry(kTable, 20, 77, 1, 4));
  }
  void TearDown() override {
    g_Is2008 = 0;
    ClearCatalogueLists();
  }

  void AddTable(int64_t id, const char* name) {
    _SYSOBJECTS t;
    t.m_name = CString(name);
    t.m_objectId = id;
    t.m_type = CString(u"U ");
    g_UserTables.AddTail(t);
    g_AllColumns.AddTail(Column(id, 2, kTypeVarchar, 20, "name"));
    g_AllColumns.AddTail(Column(id, 1, kTypeInt, 4, "id"));
  }

  template <typename CaptionOrId>
  MemoryGrid Load(CaptionOrId table) {
    OpenSynthetic open(m_file, "walk");
    EXPECT_TRUE(open.ok);
    MemoryGrid grid;
    if constexpr (std::is_integral_v<CaptionOrId>) ShowTableRecords(grid, static_cast<int64_t>(table));
    else ShowTableRecords(grid, CString(table));
    return grid;
  }

  SyntheticFile m_file{40};
};

TEST_F(RecordWalk, FollowsTheInRowUnitAndDecodesEachListedPageOnce) {
  MemoryGrid grid = Load(u"T(4)");
  ASSERT_EQ(grid.Columns().size(), 2u);
  EXPECT_EQ(grid.Columns()[0].caption, CString(u"id"));
  EXPECT_EQ(grid.Columns()[1].caption, CString(u"name"));
  EXPECT_EQ(grid.Columns()[0].width, 100);
  EXPECT_EQ(RowTexts(grid), (Rows{{"1", "r1"}, {"2", "r2"}, {"3", "r3"}, {"4", "r4"}}));
}

TEST_F(RecordWalk, TheRowCountEndsTheLoadAndTheNextLoadCountsAgain) {
  for (_SYSINDEXES& e : g_AllIndexes) e.m_rowCount = 2;
  EXPECT_EQ(RowTexts(Load(u"T(2)")), (Rows{{"1", "r1"}, {"2", "r2"}}));
  EXPECT_EQ(RowTexts(Load(u"T(2)")), (Rows{{"1", "r1"}, {"2", "r2"}}));
}

TEST_F(RecordWalk, ATableWithoutRowsShowsItsColumnsOnly) {
  for (_SYSINDEXES& e : g_TableIndexes) e.m_rowCount = 0;
  MemoryGrid grid = Load(u"T(0)");
  EXPECT_EQ(grid.Columns().size(), 2u);
  EXPECT_TRUE(grid.Rows().empty());
  EXPECT_TRUE(Load(u"Unknown(3)").Rows().empty());
  EXPECT_TRUE(Load(u"Unknown(3)").Columns().empty());
}

TEST_F(RecordWalk, SameNamedTablesEachShowTheirOwnColumnsAndRows) {
  // Two schemas may each hold a table T: each loads by its object id, with its columns and its rows.
  AddTable(kTwin, "T");
  Iam(m_file.Page(32), 81, {33});
  m_file.Page(33).Type(1).ObjectId(81).AddRecord(Row(7, "t7").Bytes());
  g_AllIndexes.AddTail(Entry(kTwin, 32, 81, 1, 1));
  g_TableIndexes.AddTail(Entry(kTwin, 32, 81, 1, 1));
  for (int64_t id : {kTable, kTwin}) {
    MemoryGrid grid = Load(id);
    ASSERT_EQ(grid.Columns().size(), 2u) << id;
    EXPECT_EQ(grid.Columns()[0].caption, CString(u"id"));
    EXPECT_EQ(grid.Columns()[1].caption, CString(u"name"));
    EXPECT_EQ(RowTexts(grid), id == kTable ? (Rows{{"1", "r1"}, {"2", "r2"}, {"3", "r3"}, {"4", "r4"}}) : (Rows{{"7", "t7"}}));
  }
  // A caption names the first table of that name.
  EXPECT_EQ(RowTexts(Load(u"T(4)")).size(), 4u);
  EXPECT_TRUE(Load(int64_t{903}).Columns().empty());  // no such table
}
}  // namespace
