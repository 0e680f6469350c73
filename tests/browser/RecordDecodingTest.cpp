// The record decoders on synthetic pages: which records are decoded, where each value is found, NULLs,
// packed bits, variable columns, damaged records, the quota and the 2000 row order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/ColumnTypeIds.h"
#include "browser/PageRecords.h"
#include "browser/RecordLoading.h"
#include "reader/MdfRepair.h"
#include "tests/browser/RecordTestSupport.h"

namespace {
constexpr int64_t kTable = 901;
using Rows = std::vector<std::vector<std::string>>;

// Decodes page 1 of a file holding the given records with the 2005/2008 grid decoder.
class PageDecoding : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearCatalogueLists();
    g_TableColumns.RemoveAll();
    g_Is2000 = 0;
    g_Is2005 = 0;
    g_Is2008 = 1;
    g_GridRowIndex = -1;
    g_RowsShown = 0;
    g_RowQuota = 0;
  }
  void TearDown() override { g_Is2008 = 0; ClearCatalogueLists(); }

  Rows Decode(const std::vector<_SYSCOLUMNS>& columns, const std::vector<RecordSpec>& records,
              uint8_t pageType = 1, int* result = nullptr) {
    g_AllColumns.RemoveAll();
    for (const _SYSCOLUMNS& c : columns) g_AllColumns.AddTail(c);
    SyntheticFile file(3);
    file.Page(1).Type(pageType).ObjectId(77);
    for (const RecordSpec& r : records) file.Page(1).AddRecord(r.Bytes());
    OpenSynthetic open(file, "records");
    EXPECT_TRUE(open.ok);
    MemoryGrid grid;
    for (const _SYSCOLUMNS& c : columns) grid.AddColumn(c.m_name, 100);
    g_GridRowIndex = -1;  // as the walk sets them before a table's first page
    g_RowsShown = 0;
    int r = ShowPageRecords(grid, 1, kTable);
    if (result) *result = r;
    return RowTexts(grid);
  }
};

const std::vector<_SYSCOLUMNS> kIntVarchar = {Column(kTable, 1, kTypeInt, 4), Column(kTable, 2, kTypeVarchar, 20)};

RecordSpec IntVarchar(int32_t id, const std::string& text, uint8_t status = 0x30) {
  RecordSpec r;
  r.status = status;
  r.fixed = Int32Bytes(id);
  r.columnCount = 2;
  r.vars = {Ascii(text)};
  return r;
}

TEST_F(PageDecoding, StatusBytesDecideWhichRecordsBecomeRows) {
  struct Case {
    uint8_t status;
    bool shown;
  } cases[] = {
      {0x30, true},   // data record with null bitmap and variable part
      {0x3C, false},  // ghost data record
      {0x00, false},  // empty
      {0x34, false},  // forwarding stub: the row itself lies elsewhere in the table
      {0x32, true},   // forwarded record: the row itself
      {0x70, true},   // with a version tag after the row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status 0x" << std::hex << int(c.status));
    Rows rows = Decode(kIntVarchar, {IntVarchar(1, "a"), IntVarchar(2, "bb", c.status), IntVarchar(3, "c")});
    Rows expected = {{"1", "a"}};
    if (c.shown) expected.push_back({"2", "bb"});
    expected.push_back({"3", "c"});
    EXPECT_EQ(rows, expected);
  }
}

TEST_F(PageDecoding, OnlyDataPagesAreDecodedNeverTextPages) {
  RecordSpec blob = IntVarchar(1, "x", 0x08);
  EXPECT_TRUE(Decode(kIntVarchar, {blob, IntVarchar(2, "y")}, 3).empty());
  EXPECT_TRUE(Decode(kIntVarchar, {IntVarchar(2, "y")}, 2).empty());
  int result = -1;
  EXPECT_EQ(Decode(kIntVarchar, {}, 1, &result), Rows{});
  EXPECT_EQ(result, kPageWithoutSlots);
}

TEST_F(PageDecoding, TextIsShownThroughItsCodePageWhateverItsBytes) {
  std::vector<_SYSCOLUMNS> columns = {Column(kTable, 1, kTypeVarchar, 40), Column(kTable, 2, kTypeNvarchar, 40)};
  RecordSpec r;
  r.columnCount = 2;
  r.vars = {{'C', 'a', 'f', 0xE9, '\r', '\n', 'x'}, {0xE9, 0x00, 'b', 0x00}};
  EXPECT_EQ(Decode(columns, {r}), (Rows{{"Caf\xC3\xA9\r\nx", "\xC3\xA9" "b"}}));
}

TEST_F(PageDecoding, BitColumnsShareBytesInColumnOrderWithoutLayouts) {
  // int, bit, bit, int: one packed byte after the first int; bit 0 to the first bit column.
  std::vector<_SYSCOLUMNS> columns = {Column(kTable, 1, kTypeInt, 4), Column(kTable, 2, kTypeBit, 1),
                                      Column(kTable, 3, kTypeBit, 1), Column(kTable, 4, kTypeInt, 4)};
  struct Case {
    uint8_t packed;
    uint8_t nulls;
    std::vector<std::string> row;
  } cases[] = {
      {0x02, 0x00, {"7", " 0", " 1", "9"}},
      {0x01, 0x00, {"7", " 1", " 0", "9"}},
      {0x02, 0x02, {"7", "NULL", " 1", "9"}},  // the first bit NULL: the second still takes bit 1
  };
  for (const Case& c : cases) {
    RecordSpec r;
    r.status = 0x10;
    r.fixed = Int32Bytes(7);
    r.fixed.push_back(c.packed);
    auto nine = Int32Bytes(9);
    r.fixed.insert(r.fixed.end(), nine.begin(), nine.end());
    r.columnCount = 4;
    r.nullBitmap = {c.nulls};
    EXPECT_EQ(Decode(columns, {r}), Rows{c.row});
  }
}

TEST_F(PageDecoding, NullBitmapBitsNameColumnsByTheirNullBit) {
  // Twelve int columns without layouts: byte 1 = 0x05 makes columns 9 and 11 NULL.
  std::vector<_SYSCOLUMNS> columns;
  RecordSpec r;
  r.status = 0x10;
  for (int16_t id = 1; id <= 12; ++id) {
    columns.push_back(Column(kTable, id, kTypeInt, 4));
    auto v = Int32Bytes(id);
    r.fixed.insert(r.fixed.end(), v.begin(), v.end());
  }
  r.columnCount = 12;
  r.nullBitmap = {0x00, 0x05};
  EXPECT_EQ(Decode(columns, {r}),
            (Rows{{"1", "2", "3", "4", "5", "6", "7", "8", "NULL", "10", "NULL", "12"}}));
}

TEST_F(PageDecoding, LayoutsPutEveryValueInItsTrueColumn) {
  // As a non-unique clustered index stores it: the key (column 3, char) first in the fixed part, a
  // hidden uniquifier as variable column 1, column 2's text as variable column 2; the null bits follow
  // the stored order, not the column ids.
  std::vector<_SYSCOLUMNS> columns = {
      WithLayout(Column(kTable, 1, kTypeInt, 4), 5, 3),
      WithLayout(Column(kTable, 2, kTypeVarchar, 20), -2, 4),
      WithLayout(Column(kTable, 3, kTypeChar, 1), 4, 2),
      WithLayout(Column(kTable, 5, kTypeInt, 4), 9, 5),  // column 4 was dropped: a gap stops nothing
  };
  RecordSpec r;
  r.fixed = {'K'};
  for (int32_t v : {42, 43}) {
    auto b = Int32Bytes(v);
    r.fixed.insert(r.fixed.end(), b.begin(), b.end());
  }
  r.columnCount = 5;
  r.vars = {Int32Bytes(1), Ascii("text")};
  EXPECT_EQ(Decode(columns, {r}), (Rows{{"42", "text", "K", "43"}}));

  r.nullBitmap = {0x10};  // null bit 5: the last column
  EXPECT_EQ(Decode(columns, {r}), (Rows{{"42", "text", "K", "NULL"}}));
  RecordSpec older = r;  // written before the last column existed: four columns only
  older.columnCount = 4;
  older.nullBitmap = {0x00};
  EXPECT_EQ(Decode(columns, {older}), (Rows{{"42", "text", "K", "NULL"}}));
}

TEST_F(PageDecoding, VariableColumnsRunFromThePreviousEnd) {
  std::vector<_SYSCOLUMNS> columns = {Column(kTable, 1, kTypeVarchar, 10), Column(kTable, 2, kTypeVarbinary, 10),
                                      Column(kTable, 3, kTypeVarchar, 10), Column(kTable, 4, kTypeText, 16),
                                      Column(kTable, 5, kTypeVarchar, 10)};
  RecordSpec r;
  r.columnCount = 5;
  std::vector<uint8_t> pointer(16, 0xAB);
  r.vars = {Ascii("one"), {1, 2, 3}, Ascii("three"), pointer, Ascii("five")};
  r.offRow = {false, false, false, true, false};
  EXPECT_EQ(Decode(columns, {r}), (Rows{{"one", "VarBinaryData", "three", "", "five"}}));

  // Fewer end offsets than columns, and an empty value: empty cells.
  r.vars = {Ascii("one"), {}, Ascii("")};
  r.offRow.clear();
  EXPECT_EQ(Decode(columns, {r}), (Rows{{"one", "", "", "", ""}}));
}

TEST_F(PageDecoding, DamagedRecordsAreSkippedAndTheNextOnesStillShown) {
  struct Case {
    const char* what;
    size_t at;  // byte of the middle record to overwrite
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"fixed-part end 0", 2, {0x00, 0x00}},
      {"fixed-part end past the page", 2, {0xF0, 0x1F}},
      {"column count 0", 8, {0x00, 0x00}},
      {"negative variable count", 11, {0xFF, 0xFF}},
      {"variable count past the page", 11, {0x00, 0x70}},
      {"end offset past the page", 13, {0xF0, 0x7F}},
      {"end offset before its start", 13, {0x05, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_AllColumns.RemoveAll();
    for (const _SYSCOLUMNS& col : kIntVarchar) g_AllColumns.AddTail(col);
    SyntheticFile file(3);
    file.Page(1).Type(1).ObjectId(77);
    file.Page(1).AddRecord(IntVarchar(1, "a").Bytes());
    std::vector<uint8_t> bad = IntVarchar(2, "bb").Bytes();
    for (size_t i = 0; i < c.bytes.size(); ++i) bad.at(c.at + i) = c.bytes[i];
    file.Page(1).AddRecord(bad);
    file.Page(1).AddRecord(IntVarchar(3, "c").Bytes());
    file.Page(1).Slot(3, 8190);  // a slot whose record would start at the page's last bytes
    OpenSynthetic open(file, "damaged");
    MemoryGrid grid;
    grid.AddColumn(u"a", 100);
    grid.AddColumn(u"b", 100);
    g_GridRowIndex = -1;
    g_RowsShown = 0;
    ShowPageRecords(grid, 1, kTable);
    EXPECT_EQ(RowTexts(grid), (Rows{{"1", "a"}, {"3", "c"}}));
    EXPECT_EQ(g_RowsShown, 2);
  }
}

TEST_F(PageDecoding, QuotaReachedMidPageStopsThePage) {
  std::vector<RecordSpec> eight;
  for (int i = 1; i <= 8; ++i) eight.push_back(IntVarchar(i, "r"));
  g_RowQuota = 5;
  int result = -1;
  Rows rows = Decode(kIntVarchar, eight, 1, &result);
  EXPECT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"5", "r"}));
  EXPECT_EQ(result, kPageQuotaReached);
}

TEST(PageDecoding2000, LaterPagesAppearAboveEarlierOnesAndForeignPagesAddNothing) {
  ClearCatalogueLists();
  g_Is2000 = 1;
  g_TableColumns.RemoveAll();
  _SYSCOLUMNS id = Column(kTable, 1, kTypeInt, 4);
  id.m_fixedOffset = 4;
  _SYSCOLUMNS name = Column(kTable, 2, kTypeVarchar, 20);
  name.m_fixedOffset = -1;
  g_TableColumns.AddTail(id);
  g_TableColumns.AddTail(name);
  SyntheticFile file(4);
  file.Page(1).Type(1).ObjectId(55).AddRecord(IntVarchar(1, "p1a").Bytes()).AddRecord(IntVarchar(2, "p1b").Bytes());
  file.Page(2).Type(1).ObjectId(55).AddRecord(IntVarchar(3, "p2a").Bytes()).AddRecord(IntVarchar(4, "p2b").Bytes());
  file.Page(3).Type(1).ObjectId(56).AddRecord(IntVarchar(5, "other").Bytes());
  OpenSynthetic open(file, "pages2000");
  MemoryGrid grid;
  grid.AddColumn(u"id", 100);
  grid.AddColumn(u"name", 100);
  g_IamObjectId = 55;
  for (int64_t p : {1, 2, 3}) EXPECT_EQ(ShowPageRecords2000(grid, p), kPageDecoded);
  EXPECT_EQ(RowTexts(grid), (Rows{{"3", "p2a"}, {"4", "p2b"}, {"1", "p1a"}, {"2", "p1b"}}));
  g_Is2000 = 0;
  g_TableColumns.RemoveAll();
}

TEST(TableCaption, TheNameEndsBeforeTheLastParenthesis) {
  struct Case {
    const char16_t* caption;
    const char16_t* name;
  } cases[] = {{u"Orders(120)", u"Orders"}, {u"A(1)(7)", u"A(1)"}, {u"NoCount", u""}, {u"(3)", u""}};
  for (const Case& c : cases) EXPECT_EQ(TableNameFromCaption(c.caption), CString(c.name));
}
}  // namespace

namespace {
// A 2000 syscolumns row: fixed part to 46 (type, length, column id, offset in the record, bit position),
// then the name as the only variable column.
std::vector<uint8_t> Syscolumns2000Record(int32_t table, int16_t columnId, uint8_t type, int16_t length,
                                          int16_t offset, uint8_t bitPosition, const std::u16string& name) {
  SyntheticPage row;  // built in a page's bytes, then cut out
  row.U8(0, 0x30).U16(2, 46).U32(4, static_cast<uint32_t>(table)).U8(8, type).U16(12, static_cast<uint16_t>(length));
  row.U16(16, static_cast<uint16_t>(columnId)).U16(18, static_cast<uint16_t>(offset)).U8(20, bitPosition);
  // 8 columns, a null-bitmap byte at 48, one variable column whose end lies at 51, the name from 53.
  row.U16(46, 8).U16(49, 1).U16(51, static_cast<uint16_t>(53 + 2 * name.size()));
  for (size_t i = 0; i < name.size(); ++i) row.U16(53 + 2 * i, name[i]);
  return std::vector<uint8_t>(row.bytes.begin(), row.bytes.begin() + 53 + 2 * name.size());
}

// Bit columns of a 2000 table share one byte, each at the bit position its syscolumns row gives: each
// shows its own bit, never the whole byte's truth.
TEST(PageDecoding2000, BitColumnsSharingAByteShowEachItsOwnBit) {
  ClearCatalogueLists();
  g_Is2000 = 1;
  g_TableColumns.RemoveAll();
  // id int at 4, then one byte at 8 for the bits a (bit 0), b (bit 1) and c (bit 2).
  SyntheticFile file(4);
  file.Page(1).Type(1).ObjectId(3)
      .AddRecord(Syscolumns2000Record(kTable, 1, kTypeInt, 4, 4, 0, u"id"))
      .AddRecord(Syscolumns2000Record(kTable, 2, kTypeBit, 1, 8, 0, u"a"))
      .AddRecord(Syscolumns2000Record(kTable, 3, kTypeBit, 1, 8, 1, u"b"))
      .AddRecord(Syscolumns2000Record(kTable, 4, kTypeBit, 1, 8, 2, u"c"));
  struct Case {
    uint8_t packed;
    std::vector<std::string> bits;
  } cases[] = {
      {0x01, {"TRUE", "FALSE", "FALSE"}},  // stored (1, 0, 0)
      {0x02, {"FALSE", "TRUE", "FALSE"}},  // stored (0, 1, 0)
      {0x06, {"FALSE", "TRUE", "TRUE"}},
      {0x00, {"FALSE", "FALSE", "FALSE"}},
      {0xF8, {"FALSE", "FALSE", "FALSE"}},  // bits of no column of this table
  };
  int n = 0;
  for (const Case& c : cases) {
    RecordSpec r;
    r.status = 0x10;
    r.fixed = Int32Bytes(++n);
    r.fixed.push_back(c.packed);
    r.columnCount = 4;
    file.Page(2).Type(1).ObjectId(55).AddRecord(r.Bytes());
  }
  OpenSynthetic open(file, "bits2000");
  ASSERT_TRUE(open.ok);
  g_UserTables.AddTail(_SYSOBJECTS{CString(u"T"), kTable, 0, CString(u"U ")});
  CMdf_Repair::ParseSysColumnsPage(1);
  ASSERT_EQ(g_AllColumns.GetCount(), 4u);
  EXPECT_EQ(g_AllColumns.GetAt(3).m_bitPosition, 2);
  for (const _SYSCOLUMNS& c : g_AllColumns) g_TableColumns.AddTail(c);
  MemoryGrid grid;
  for (const _SYSCOLUMNS& c : g_TableColumns) grid.AddColumn(c.m_name, 100);
  g_IamObjectId = 55;
  EXPECT_EQ(ShowPageRecords2000(grid, 2), kPageDecoded);
  Rows expected;
  n = 0;
  for (const Case& c : cases) {
    expected.push_back({std::to_string(++n)});
    expected.back().insert(expected.back().end(), c.bits.begin(), c.bits.end());
  }
  EXPECT_EQ(RowTexts(grid), expected);
  g_Is2000 = 0;
  g_TableColumns.RemoveAll();
  ClearCatalogueLists();
}
}  // namespace
