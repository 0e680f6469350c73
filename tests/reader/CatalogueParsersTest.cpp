// The system-table parsers on synthetic pages, for the rules no real file shows on its own: names as
// full UTF-16, filters, duplicates, the stored text ends, and fields that point outside the page.
#include <gtest/gtest.h>

#include "reader/DefinitionText.h"
#include "reader/MdfRepair.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/PageBuilder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first and grows the record with zeros when the field lies past its end, so a
// builder can fill fields in any order without sizing the record exactly.
void Put16(Bytes& r, size_t at, uint16_t v) {
  if (r.size() < at + 2) r.resize(at + 2);
  r[at] = v & 0xFF;
  r[at + 1] = v >> 8;
}
void Put32(Bytes& r, size_t at, uint32_t v) {
  Put16(r, at, v & 0xFFFF);
  Put16(r, at + 2, v >> 16);
}
// Each UTF-16 unit takes two bytes, with no terminator. An empty name writes nothing and leaves
// the record's length as it was.
void PutName(Bytes& r, size_t at, const std::u16string& name) {
  for (size_t i = 0; i < name.size(); ++i) Put16(r, at + 2 * i, name[i]);
}

// A sysschobjs row: fixed part to 44, one variable column (the name) from 52.
Bytes ObjectRecord(int32_t id, const char* type, int32_t parent, const std::u16string& name) {
  Bytes r(52, 0);
  r[0] = 0x30;
  Put16(r, 2, 44);
  Put32(r, 4, static_cast<uint32_t>(id));
  r[17] = static_cast<uint8_t>(type[0]);
  r[18] = static_cast<uint8_t>(type[1]);
  Put32(r, 19, static_cast<uint32_t>(parent));
  // Behind the fixed part come the column count at 44, two bytes of null bitmap at 46 (enough for
  // 13 columns), the number of variable columns at 48 and the end offset at 50, which is why the
  // name begins at 52.
  Put16(r, 44, 13);
  Put16(r, 48, 1);
  // The end offset counts from the start of the record and is exclusive: the one-unit name "x"
  // ends at 54.
  Put16(r, 50, static_cast<uint16_t>(52 + 2 * name.size()));
  PutName(r, 52, name);
  return r;
}

// A syscolpars row with one or two variable columns, the name first.
Bytes ColumnRecord(int32_t table, int32_t columnId, const std::u16string& name, int varCount = 1) {
  // A second variable column needs a second two-byte end offset at 53, which pushes the name from
  // 53 to 55. A parser that assumes one fixed start would read the wrong bytes for one of the two
  // forms.
  const size_t start = varCount == 2 ? 55 : 53;
  Bytes r(start, 0);
  r[0] = 0x30;
  Put16(r, 2, 45);
  Put32(r, 4, static_cast<uint32_t>(table));
  Put32(r, 10, static_cast<uint32_t>(columnId));
  r[14] = 56;
  Put16(r, 19, 4);
  r[21] = 10;
  r[27] = 1;
  Put16(r, 49, static_cast<uint16_t>(varCount));
  Put16(r, 51, static_cast<uint16_t>(start + 2 * name.size()));
  // Both end offsets are equal, so the second variable column is present but empty and the name
  // still ends at the first offset.
  if (varCount == 2) Put16(r, 53, static_cast<uint16_t>(start + 2 * name.size()));
  PutName(r, start, name);
  return r;
}

// Gives a page the header values the parsers filter on. It returns the page itself, so records can
// be chained onto the call.
SyntheticPage& DataPage(SyntheticPage& page, int32_t objectId, uint16_t indexId = 1) {
  return page.Type(1).ObjectId(objectId).IndexId(indexId);
}

// The parsers are static and leave their results in global lists, so each test starts and ends
// with a reset; otherwise entries of one test would show up in the counts of the next. The version
// flags are set to the 2005 layout, which the record builders here follow.
class ParserTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAsOpenDoes();
    g_Is2000 = 0;
    g_Is2005 = 1;
    g_Is2008 = 0;
  }
  void TearDown() override { ResetAsOpenDoes(); }
  // Pages must be filled before this call, because it writes the synthetic file out and opens the
  // result. ASSERT_TRUE requires a function that returns void.
  void Open(const SyntheticFile& file) { ASSERT_TRUE(g_MdfFile.Open(CString::FromUtf8(file.Write("parsers")))); }
};

TEST_F(ParserTest, ObjectNamesAreFullUtf16AndTheFirstRecordOfAnIdWins) {
  SyntheticFile file(3);
  DataPage(file.Page(1), 34)
      .AddRecord(ObjectRecord(100, "U ", 0, u"\u0141\u00f3d\u017a \u4e2d\u6587"))
      .AddRecord(ObjectRecord(101, "u ", 0, u"lower"))
      .AddRecord(ObjectRecord(102, "UQ", 100, u"UQ_x"));
  Bytes ghost = ObjectRecord(103, "U ", 0, u"ghost");
  ghost[0] = 0x3C;  // another record kind: not read
  // Id 100 was already taken from page 1, so this row adds nothing. With the ghost row dropped
  // too, three objects remain out of five rows.
  DataPage(file.Page(2), 34).AddRecord(ObjectRecord(100, "V ", 0, u"second")).AddRecord(ghost);
  Open(file);
  CMdf_Repair::ParseSysObjectsPage(1);
  CMdf_Repair::ParseSysObjectsPage(2);
  ASSERT_EQ(g_AllObjects.GetCount(), 3u);
  EXPECT_EQ(g_AllObjects.GetAt(0).m_name.str(), u"\u0141\u00f3d\u017a \u4e2d\u6587");
  EXPECT_EQ(g_AllObjects.GetAt(0).m_type, CString(u"U "));
  EXPECT_EQ(g_AllObjects.GetAt(2).m_parentId, 100);
  // The type is compared as two characters and with case: "u " and "UQ" both fail although they
  // resemble "U ", which leaves object 100 alone.
  for (const auto& o : g_AllObjects) CMdf_Repair::CollectUserTable(o);
  ASSERT_EQ(g_UserTables.GetCount(), 1u);
  EXPECT_EQ(g_UserTables.GetHead().m_objectId, 100);
}

TEST_F(ParserTest, ObjectPagesOfAnotherTableOrTypeAreSkipped) {
  SyntheticFile file(3);
  DataPage(file.Page(1), 35).AddRecord(ObjectRecord(100, "U ", 0, u"t"));
  // Each page breaks a different condition: page 1 is a data page of object 35 instead of 34,
  // while this one has the right object but page type 2.
  file.Page(2).Type(2).ObjectId(34).AddRecord(ObjectRecord(101, "U ", 0, u"t"));
  Open(file);
  CMdf_Repair::ParseSysObjectsPage(1);
  CMdf_Repair::ParseSysObjectsPage(2);
  EXPECT_TRUE(g_AllObjects.IsEmpty());
}

TEST_F(ParserTest, ColumnsOfUserTablesOnlyWithTheNameAfterOneOrTwoEndOffsets) {
  SyntheticFile file(2);
  // With an empty name the end offset equals the start, 53, so the length is zero and the row
  // gives no column.
  Bytes noName = ColumnRecord(100, 4, u"");
  DataPage(file.Page(1), 41)
      .AddRecord(ColumnRecord(100, 1, u"Id", 2))
      .AddRecord(ColumnRecord(100, 2, u"\u0141abel"))
      .AddRecord(ColumnRecord(200, 1, u"OfAView"))
      .AddRecord(noName);
  Open(file);
  // The column parser filters by this list, so it has to be filled before the page is parsed.
  // Table 200 is not in it, and its column is dropped.
  g_UserTables.AddTail(_SYSOBJECTS{CString(u"T"), 100, 0, CString(u"U ")});
  CMdf_Repair::ParseSysColumnsPage(1);
  ASSERT_EQ(g_AllColumns.GetCount(), 2u);
  EXPECT_EQ(g_AllColumns.GetAt(0).m_name, CString(u"Id"));
  // Both kept rows carry the same status byte, 1, so the identity mark cannot come from that byte.
  // Apart from column id and name, the rows differ in having two variable columns here and one in
  // the other.
  EXPECT_TRUE(g_AllColumns.GetAt(0).m_isIdentity);
  EXPECT_EQ(g_AllColumns.GetAt(0).m_typeId, 56);
  EXPECT_EQ(g_AllColumns.GetAt(0).m_length, 4);
  EXPECT_EQ(g_AllColumns.GetAt(0).m_precision, 10);
  EXPECT_EQ(g_AllColumns.GetAt(0).m_status, 1);
  EXPECT_EQ(g_AllColumns.GetAt(1).m_name.str(), u"\u0141abel");
  EXPECT_FALSE(g_AllColumns.GetAt(1).m_isIdentity);
  EXPECT_EQ(g_AllColumns.GetAt(1).m_columnId, 2);
}

TEST_F(ParserTest, NamesAndSlotsThatPointOutsideThePageAreNotFollowed) {
  SyntheticFile file(2);
  Bytes longName = ObjectRecord(100, "U ", 0, u"x");
  // The name would run from 52 to 352, which is 300 bytes or 150 units.
  Put16(longName, 50, 52 + 300);  // more than 128 units
  // This record is 52 + 12 = 64 bytes long, but 60 of them are placed, at 8132. Its stored name
  // end would be 8132 + 64 = 8196, past the 8192 bytes of the page.
  Bytes atEnd = ObjectRecord(101, "U ", 0, u"abcdef");
  SyntheticPage& page = DataPage(file.Page(1), 34);
  page.AddRecord(longName);
  page.Bytes(8192 - 60, atEnd.data(), 60).Slot(1, 8192 - 60);  // the name runs past the slot array
  // Offset 8191 leaves one byte for a record, 12 lies inside the 96-byte page header, and 0xFFFF
  // is far beyond the page.
  page.Slot(2, 8191).Slot(3, 12).Slot(4, 0xFFFF);
  Open(file);
  CMdf_Repair::ParseSysObjectsPage(1);
  EXPECT_TRUE(g_AllObjects.IsEmpty());
}

TEST_F(ParserTest, KeyColumnsKeepDescendingAndIncludedMarksAndAppearOnce) {
  // The status is a bit field: 0x04 marks a descending column and 0x10 an included one, so 0x14 is
  // both. Index and column ids pass through uint16_t so that a negative one would not be
  // sign-extended into the upper half of its field.
  auto key = [](int32_t table, int16_t index, int16_t column, uint32_t status) {
    Bytes r(30, 0);
    r[0] = 0x10;
    Put32(r, 4, static_cast<uint32_t>(table));
    Put32(r, 8, static_cast<uint16_t>(index));
    Put32(r, 16, status);
    Put32(r, 20, static_cast<uint16_t>(column));
    return r;
  };
  SyntheticFile file(3);
  DataPage(file.Page(1), 55).AddRecord(key(100, 1, 2, 0x04)).AddRecord(key(100, 1, 1, 0)).AddRecord(key(100, 2, 3, 0x10));
  // The first row repeats table 100, index 1, column 2 with a status of 0. It must neither add a
  // fifth entry nor clear the descending mark taken from page 1.
  DataPage(file.Page(2), 55).AddRecord(key(100, 1, 2, 0)).AddRecord(key(100, 2, 4, 0x14));
  Open(file);
  CMdf_Repair::ParseSysIsColsPage(1);
  CMdf_Repair::ParseSysIsColsPage(2);
  ASSERT_EQ(g_IndexKeys.GetCount(), 4u);
  // Keys stay in the order of their rows: column 2 is stored before column 1 and must come out
  // first.
  EXPECT_EQ(g_IndexKeys.GetAt(0).m_columnId, 2);
  EXPECT_TRUE(g_IndexKeys.GetAt(0).m_descending);
  EXPECT_FALSE(g_IndexKeys.GetAt(0).m_included);
  EXPECT_FALSE(g_IndexKeys.GetAt(1).m_descending);
  EXPECT_TRUE(g_IndexKeys.GetAt(2).m_included);
  EXPECT_TRUE(g_IndexKeys.GetAt(3).m_included && g_IndexKeys.GetAt(3).m_descending);
}

TEST_F(ParserTest, ObjectReferencesWithoutASubIdAreSkipped) {
  // The fields are packed without alignment: the one-byte class at 4 moves the id to 5, and the
  // sub id at 9 is the byte that decides whether the row counts.
  auto ref = [](uint8_t cls, int32_t fk, uint8_t sub, int32_t table, int32_t column) {
    Bytes r(24, 0);
    r[0] = 0x10;
    r[4] = cls;
    Put32(r, 5, static_cast<uint32_t>(fk));
    r[9] = sub;
    Put32(r, 13, static_cast<uint32_t>(table));
    Put32(r, 17, static_cast<uint32_t>(column));
    return r;
  };
  SyntheticFile file(2);
  // The last two rows differ in the sub id alone, so the missing third entry can be due to nothing
  // else.
  DataPage(file.Page(1), 74).AddRecord(ref(28, 500, 1, 100, 3)).AddRecord(ref(29, 500, 0, 200, 1)).AddRecord(ref(29, 500, 1, 200, 1));
  Open(file);
  CMdf_Repair::ParseObjectRefsPage(1);
  ASSERT_EQ(g_SysConstraints.GetCount(), 2u);
  EXPECT_EQ(g_SysConstraints.GetAt(0).m_class, 28);
  EXPECT_EQ(g_SysConstraints.GetAt(0).m_tableId, 100);
  EXPECT_EQ(g_SysConstraints.GetAt(0).m_columnId, 3);
  EXPECT_EQ(g_SysConstraints.GetAt(1).m_tableId, 200);
}

TEST_F(ParserTest, ModuleDependenciesOfClassZeroOncePerPair) {
  auto dependency = [](uint8_t status, uint8_t cls, int32_t module, int32_t column, int32_t referenced) {
    Bytes r(25, 0);
    r[0] = status;
    r[4] = cls;
    Put32(r, 5, static_cast<uint32_t>(module));
    Put32(r, 9, static_cast<uint32_t>(column));
    Put32(r, 13, static_cast<uint32_t>(referenced));
    return r;
  };
  SyntheticFile file(3);
  // These objects supply the types by which the dependency parser tells modules from tables, so
  // page 1 has to be parsed before page 2.
  DataPage(file.Page(1), 34)
      .AddRecord(ObjectRecord(10, "V ", 0, u"v"))
      .AddRecord(ObjectRecord(11, "FN", 0, u"f"))
      .AddRecord(ObjectRecord(100, "U ", 0, u"t"));
  DataPage(file.Page(2), 75)
      .AddRecord(dependency(0x10, 0, 10, 0, 100))
      .AddRecord(dependency(0x10, 0, 10, 0, 100))   // another column of the same pair
      .AddRecord(dependency(0x10, 0, 10, 0, 11))
      .AddRecord(dependency(0x10, 1, 11, 0, 100))   // another class
      .AddRecord(dependency(0x1C, 0, 11, 0, 10))    // not a primary record
      .AddRecord(dependency(0x10, 0, 100, 0, 10))   // a table is no module
      .AddRecord(dependency(0x10, 0, 11, 0, 11))    // itself
      .AddRecord(dependency(0x10, 0, 11, 0, 10));
  Open(file);
  CMdf_Repair::ParseSysObjectsPage(1);
  CMdf_Repair::ParseDependencyRefsPage(2);
  // Page 1 belongs to object 34, so parsing it as dependencies must leave the list unchanged.
  CMdf_Repair::ParseDependencyRefsPage(1);  // a page of another table
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (const _ModuleDependency& d : g_ModuleDependencies) pairs.emplace_back(d.m_objectId, d.m_referencedId);
  // Eight rows come down to three pairs, in stored order. The pair 10 to 11 shows that a module
  // may depend on another module, not just on a table.
  EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{10, 100}, {10, 11}, {11, 10}}));
}

// A sysobjvalues row whose text runs from 32 to the end offset stored at 24.
Bytes ValueRecord(int32_t object, const std::string& text, uint8_t marker1 = 0x01, size_t trailing = 8) {
  Bytes r(32, 0);
  r[0] = 0x30;
  Put32(r, 5, static_cast<uint32_t>(object));
  // The end is exclusive and counted from the record's start: a text of 14 characters ends at 46,
  // and the trailing bytes lie behind that.
  Put16(r, 24, static_cast<uint16_t>(32 + text.size()));
  r[26] = 0x38;
  r[27] = marker1;
  r.insert(r.end(), text.begin(), text.end());
  r.insert(r.end(), trailing, ')');  // bytes after the text that a search for "))" would take
  return r;
}

TEST_F(ParserTest, DefinitionTextsEndWhereTheRecordSaysTheyEnd) {
  SyntheticFile file(2);
  Bytes past = ValueRecord(13, "CREATE VIEW v AS SELECT 1");
  Put16(past, 24, 0x7FF0);  // beyond the page
  // The stored end is 32, the same as the start, although the trailing parentheses follow
  // directly.
  Bytes empty = ValueRecord(14, "");
  DataPage(file.Page(1), 60)
      .AddRecord(ValueRecord(10, "([Gender]='M')"))
      .AddRecord(ValueRecord(11, "CREATE PROCEDURE p AS SELECT 1"))
      .AddRecord(ValueRecord(12, "CREATE PROCEDURE q AS SELECT 2", 0x02))
      .AddRecord(past)
      .AddRecord(empty)
      .AddRecord(ValueRecord(99, "no such object"));
  Open(file);
  // The object's type decides the list a text goes to: "C " leads to the check constraints and "P
  // " to the procedures. The objects must be there before parsing; id 99 has none, so its text
  // appears in neither list.
  for (auto [id, type] : {std::pair{10, u"C "}, {11, u"P "}, {12, u"P "}, {13, u"V "}, {14, u"FN"}})
    g_AllObjects.AddTail(_SYSOBJECTS{CString(u"o"), id, 0, CString(type)});
  CMdf_Repair::ParseSysObjValuesPage(1);
  ASSERT_EQ(g_CheckConstraints.GetCount(), 1u);
  // The length is 46 - 32 = 14. Reading on into the trailing parentheses would make it longer.
  EXPECT_EQ(g_CheckConstraints.GetHead().m_textLength, 14);
  EXPECT_EQ(ReadDefinitionText(g_CheckConstraints.GetHead()), CString("([Gender]='M')"));
  ASSERT_EQ(g_Procedures.GetCount(), 1u) << "marker 38 02, a text past the page and an empty text are not located";
  EXPECT_EQ(g_Procedures.GetHead().m_objectId, 11);
  EXPECT_EQ(FindModuleText(11), CString("CREATE PROCEDURE p AS SELECT 1"));
  // Object 12 is a known procedure, so its second marker byte, 0x02, is what keeps its text from
  // being located. Looking it up then gives an empty string.
  EXPECT_EQ(FindModuleText(12), CString());
}

TEST_F(ParserTest, DefinitionTextIsReadAfterTheTornPageRepairAndStaysInItsPage) {
  SyntheticFile file(3);
  std::string text(600, 'a');  // crosses the end of sector 1 at page offset 1023
  SyntheticPage& page = DataPage(file.Page(1), 60);
  page.AddRecord(ValueRecord(11, text));
  const size_t sectorEnd = 1023;  // byte 1023 - (96 + 32) of the text
  page.U8(sectorEnd, static_cast<uint8_t>('a' & ~3));
  page.Flags(0x0100).TornBits(('a' & 3) << 2);
  for (size_t at = 8006; at < 8192; ++at) file.Page(2).U8(at, 'b');
  Open(file);
  g_AllObjects.AddTail(_SYSOBJECTS{CString(u"p"), 11, 0, CString(u"P ")});
  CMdf_Repair::ParseSysObjValuesPage(1);
  ASSERT_EQ(g_Procedures.GetCount(), 1u);
  EXPECT_EQ(FindModuleText(11).ToUtf8(), text);
  // A recorded length that runs past the page is cut at the page's end.
  _Procedures beyond{11, 2 * 8192 + 8000, 5000};
  // The read starts at offset 8006 of page 2 and asks for 5000 bytes, but 8192 - 8006 = 186 are
  // left in the page, so exactly the bytes filled with 'b' above come back.
  EXPECT_EQ(ReadDefinitionBytes(beyond.m_textOffset + 6, beyond.m_textLength), std::string(8192 - 8006, 'b'));
  EXPECT_EQ(ReadDefinitionBytes(0, 10), std::string());
  EXPECT_EQ(ReadDefinitionBytes(50 * 8192 + 200, 10), std::string()) << "past the end of the file";
}

TEST_F(ParserTest, HeapRowsGetOneEntryPerAllocationUnitOfTheRowsetTheirIndexRowNames) {
  SyntheticFile file(5);
  // The 64-bit rowset id is stored as two halves, low half first. The allocation unit's owner and
  // the index row's rowset id are written the same way, since the parsers join the three tables on
  // this value.
  auto rowset = [](uint64_t id, int32_t table, int32_t indexId, uint32_t rows) {
    Bytes r(40, 0);
    r[0] = 0x10;
    Put32(r, 4, static_cast<uint32_t>(id));
    Put32(r, 8, static_cast<uint32_t>(id >> 32));
    Put32(r, 13, static_cast<uint32_t>(table));
    Put32(r, 17, static_cast<uint32_t>(indexId));
    Put32(r, 31, rows);
    return r;
  };
  // Both page pointers are a four-byte page number followed by a two-byte file number, set to 1
  // here.
  auto unit = [](uint64_t au, uint8_t type, uint64_t owner, int32_t first, int32_t iam) {
    Bytes r(46, 0);
    r[0] = 0x10;
    Put32(r, 4, static_cast<uint32_t>(au));
    Put32(r, 8, static_cast<uint32_t>(au >> 32));
    r[12] = type;
    Put32(r, 13, static_cast<uint32_t>(owner));
    Put32(r, 17, static_cast<uint32_t>(owner >> 32));
    Put32(r, 27, static_cast<uint32_t>(first));
    Put16(r, 31, 1);
    Put32(r, 39, static_cast<uint32_t>(iam));
    Put16(r, 43, 1);
    return r;
  };
  auto index = [](int32_t table, int16_t id, uint8_t status, const std::u16string& name, uint64_t rowsetId,
                  bool filler = false) {
    Bytes r(47, 0);
    r[0] = 0x30;
    Put32(r, 4, static_cast<uint32_t>(table));
    Put32(r, 8, static_cast<uint16_t>(id));
    r[12] = status;
    Put32(r, 31, static_cast<uint32_t>(rowsetId));
    Put32(r, 35, static_cast<uint32_t>(rowsetId >> 32));
    // As a name end, 0x2121 is 8481, which is more than a whole page. The row built this way also
    // has rowset id 0, and it must leave no index entry.
    Put16(r, 45, filler ? 0x2121 : static_cast<uint16_t>(47 + 2 * name.size()));
    PutName(r, 47, name);
    return r;
  };
  // Ids hold the object id in their bytes 2 to 5, as SQL Server makes them. Table 100's heap has two
  // partitions (7 and 5 rows); its index 3, stored before the heap and last, is filtered (2 rows).
  const uint64_t heap = 0x72ull << 16, heap2 = 0x74ull << 16, ux = 0x73ull << 16;
  // The expected count is 7 + 5 = 12. Taking the first or last row would give 2, and adding up
  // every row would give 16.
  DataPage(file.Page(1), 5, 0)
      .AddRecord(rowset(ux, 100, 3, 2))
      .AddRecord(rowset(heap, 100, 0, 7))
      .AddRecord(rowset(heap2, 100, 0, 5))
      .AddRecord(rowset(ux, 100, 3, 2));
  // Were this record read, the heap would gain a second in-row unit starting at page 1.
  Bytes ghost = unit(0x99ull << 16, 1, heap, 1, 1);
  ghost[0] = 0x1C;
  // The heap's type 2 unit is stored ahead of its type 1 unit, so code that takes the first unit
  // it finds ends up at the wrong pages.
  DataPage(file.Page(2), 7, 0)
      .AddRecord(unit(0x80ull << 16, 2, heap, 0, 0))
      .AddRecord(unit(0x81ull << 16, 1, heap, 40, 41))
      .AddRecord(ghost)
      .AddRecord(unit(0x82ull << 16, 1, ux, 50, 51))
      .AddRecord(unit(0x83ull << 16, 1, heap2, 60, 61));
  DataPage(file.Page(3), 54)
      .AddRecord(index(100, 3, 11, u"UX", ux))
      .AddRecord(index(100, 0, 0, u"", heap))
      .AddRecord(index(100, 4, 3, u"", 0, true));
  DataPage(file.Page(4), 54).AddRecord(index(100, 0, 0, u"", 0x5555ull << 16));
  Open(file);
  // Rowsets and allocation units come first because an index row is resolved through them: its
  // rowset id finds the rowset, and the units owned by that rowset become the entries.
  CMdf_Repair::ParseSysRowsetsPage(1);
  CMdf_Repair::ParseSysAllocUnitsPage(2);
  ASSERT_EQ(g_AllocUnits.GetCount(), 4u) << "the ghost record is skipped";
  CMdf_Repair::ParseSysIndexesPage(3);
  // One entry comes from UX and two from the heap's units 0x80 and 0x81. Unit 0x83 belongs to the
  // second partition, which the index row does not name, so it gets no entry.
  ASSERT_EQ(g_AllIndexes.GetCount(), 3u);
  const auto& uxEntry = g_AllIndexes.GetAt(0);
  EXPECT_EQ(uxEntry.m_name, CString(u"UX"));
  EXPECT_EQ(uxEntry.m_status, 11);
  // Unit 0x82 does record page 51 for this index, yet the entry stays at 0: allocation data is
  // filled in for heap rows, not for this nonclustered one.
  EXPECT_EQ(uxEntry.m_firstIamPage, 0);
  const auto& lob = g_AllIndexes.GetAt(1);
  const auto& inRow = g_AllIndexes.GetAt(2);
  EXPECT_EQ(lob.m_allocUnitType, 2);
  EXPECT_EQ(inRow.m_allocUnitType, 1);
  EXPECT_EQ(inRow.m_firstPage, 40);
  EXPECT_EQ(inRow.m_firstIamPage, 41);
  // The unit id is 0x81 shifted left by 16 bits, so its bytes 2 to 5 give back 0x81.
  EXPECT_EQ(inRow.m_allocUnitObjId, 0x81);
  for (const auto& e : g_AllIndexes) EXPECT_EQ(e.m_rowCount, 12) << "the heap's rows over both partitions";

  // The table's entry that leads to its rows is the in-row unit of its heap, not its first entry.
  CMdf_Repair::CollectTableIndex(_SYSOBJECTS{CString(u"T"), 100, 0, CString(u"U ")});
  // Collecting the same table again must not add a second entry.
  CMdf_Repair::CollectTableIndex(_SYSOBJECTS{CString(u"T"), 100, 0, CString(u"U ")});
  ASSERT_EQ(g_TableIndexes.GetCount(), 1u);
  EXPECT_EQ(g_TableIndexes.GetHead().m_allocUnitObjId, 0x81);

  // A heap row whose rowset id names no rowset of its table takes the table's first heap rowset.
  g_AllIndexes.RemoveAll();
  // Just the index list was emptied; the rowsets and units parsed earlier are still needed. Rowset
  // 0x5555 << 16 matches none of them, and the fallback passes over the UX rowset, though it is
  // stored first, because its index id is 3.
  CMdf_Repair::ParseSysIndexesPage(4);
  ASSERT_EQ(g_AllIndexes.GetCount(), 2u);
  EXPECT_EQ(g_AllIndexes.GetAt(1).m_allocUnitObjId, 0x81);
}

TEST_F(ParserTest, TableEntryFallsBackToTheHeapOrClusteredEntryThenToTheFirst) {
  // The IAM page is 1000 plus the index id, so the page number in the result tells which entry was
  // chosen.
  auto entry = [](int32_t table, int16_t id) {
    _SYSINDEXES e;
    e.m_objectId = table;
    e.m_indexId = id;
    e.m_firstIamPage = 1000 + id;
    return e;
  };
  g_AllIndexes.AddTail(entry(1, 2));
  g_AllIndexes.AddTail(entry(1, 0));
  g_AllIndexes.AddTail(entry(2, 5));
  // Table 1 has index 2 stored first but must yield index 0, hence 1000. Table 2 has index 5 alone
  // and falls back to it, hence 1005. Table 3 has no entries and adds nothing.
  for (int32_t id : {1, 2, 3}) CMdf_Repair::CollectTableIndex(_SYSOBJECTS{CString(u"T"), id, 0, CString(u"U ")});
  ASSERT_EQ(g_TableIndexes.GetCount(), 2u) << "a table without entries has none";
  EXPECT_EQ(g_TableIndexes.GetAt(0).m_firstIamPage, 1000);
  EXPECT_EQ(g_TableIndexes.GetAt(1).m_firstIamPage, 1005);
}

}  // namespace
