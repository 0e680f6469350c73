// Savings of edited copies of a real file, replayed against the server model: values whose bits no
// literal can carry (NaN and infinite reals), and columns of CLR types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "browser/PageRecords.h"
#include "browser/RecordLoading.h"
#include "export/SaveFailures.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/export/ReplayImport.h"
#include "tests/export/ReplayServer.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {
int64_t TableIdOf(const char* name) {
  for (const _SYSOBJECTS& t : g_UserTables)
    if (t.m_name == CString(name)) return t.m_objectId;
  return 0;
}

// A copy of a fixture in a folder of its own, with the given bytes written at the given file offsets.
struct EditedCopy {
  std::string dir, path;
  EditedCopy(const std::string& fixture, const std::vector<std::pair<int64_t, std::vector<uint8_t>>>& edits) {
    g_MdfFile.Close();  // the data file is open without sharing: on Windows nothing else could read it
    dir = MakeTempDir("edited-" + fixture);
    path = dir + "/edited.mdf";
    fs::copy_file(MdfPath(fixture), path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    for (const auto& [offset, bytes] : edits) {
      file.seekp(offset);
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
  ~EditedCopy() {
    g_MdfFile.Close();  // the copy can be removed only once it is closed
    fs::remove_all(dir);
  }
};

// Where the analysed file keeps the values of a column: the file offset of the value in each decoded
// record of the table, in the order the saving writes the records' Inserts.
std::vector<int64_t> ValueOffsets(int64_t tableId, const char* columnName) {
  std::vector<_SYSCOLUMNS> columns;
  for (const _SYSCOLUMNS& c : g_AllColumns)
    if (c.m_objectId == tableId) columns.push_back(c);
  const RecordPlan plan = BuildRecordPlan(columns);
  size_t index = 0;
  while (index < plan.columns.size() && plan.columns[index].m_name != CString(columnName)) ++index;
  std::vector<int64_t> offsets;
  const _SYSINDEXES* entry = FindRowDataEntry(tableId);
  if (!entry || index == plan.columns.size()) return offsets;
  WalkTableDataPages(*entry, [&](int64_t page) {
    DecodePageRecords(page, plan, [&](const std::vector<RecordCell>& cells) {
      offsets.push_back(cells[index].state == RecordCell::kValue ? page * kPageSize + cells[index].offset : -1);
      return true;
    });
    return true;
  });
  return offsets;
}

// The file offset of the column-catalogue record (2005/2008) of a table's column, -1 when not found.
int64_t ColumnRecordOffset(const std::string& path, int64_t tableId, const std::u16string& name) {
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> page(kPageSize);
  for (int64_t p = 0; file.read(reinterpret_cast<char*>(page.data()), kPageSize); ++p) {
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(page[at] | page[at + 1] << 8); };
    int32_t owner;
    std::memcpy(&owner, page.data() + 24, 4);
    if (page[1] != 1 || owner != 41) continue;
    for (int k = 0; k < u16(22); ++k) {
      size_t at = u16(kPageSize - 2 - 2 * k);
      if (at < 96 || at + 53 > kPageSize) continue;
      int32_t id;
      std::memcpy(&id, page.data() + at + 4, 4);
      size_t start = at + (u16(at + 49) == 2 ? 55 : 53), end = at + u16(at + 51);
      if (id != tableId || end != start + 2 * name.size() || end > kPageSize) continue;
      std::u16string stored;
      for (size_t i = start; i < end; i += 2) stored += static_cast<char16_t>(u16(i));
      if (stored == name) return p * kPageSize + static_cast<int64_t>(at);
    }
  }
  return -1;
}

// The Insert lines of a table's data script, one a row (without its Use, Set and GO lines).
std::vector<std::string> InsertLines(const std::string& dir, const std::string& table) {
  std::vector<std::string> inserts;
  for (const std::string& line : SplitCrLf(ReadWholeFile(dir + "/Tables_Data/" + table + "_Data.sql")))
    if (line.rfind("Insert ", 0) == 0) inserts.push_back(line);
  return inserts;
}

// A replay of the saving in dir: every row written arrives, and every table and key is created.
void ExpectEveryRowArrives(const std::string& dir, int64_t written) {
  ReplayServer server;
  ReplayImportBatch(dir, &server);
  EXPECT_EQ(server.rowsRefused, 0);
  EXPECT_EQ(server.rowsInserted, written);
  for (const ReplayServer::Refusal& r : server.refusedRows) ADD_FAILURE() << r.script << ": " << r.what << ": " << r.reason;
  for (const ReplayServer::Refusal& r : server.notCreated)
    EXPECT_EQ(r.what.rfind("module ", 0), 0u) << r.script << ": " << r.what << ": " << r.reason;
}

// The values of an Insert line without the head and the closing parenthesis, split at top-level commas
// (Northwind's Order Details holds only numbers).
std::vector<std::string> NumberValues(const std::string& line) {
  std::vector<std::string> values;
  size_t open = line.find("Values(");
  std::string list = line.substr(open + 7, line.size() - open - 8);
  for (size_t start = 0;;) {
    size_t comma = list.find(',', start);
    values.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) return values;
    start = comma + 1;
  }
}

// Damage that makes a NaN or an infinity of a real: the Inserts hold 0 (Discount is NOT NULL) where the
// file has no number, each such value is counted as not saved, and the server takes every row.
TEST(EditedFixtures, NaNAndInfiniteRealsInOrderDetailsAreSavedAsZeroAndCounted) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-northwind")));
  const int64_t tableId = TableIdOf("Order Details");
  std::vector<int64_t> offsets = ValueOffsets(tableId, "Discount");
  ASSERT_EQ(offsets.size(), 2155u);
  std::string original = MakeTempDir("nan-original");
  SaveWholeDatabase(original);
  const int baseline = ShortfallCount(SaveShortfall::kValuesNotSaved);
  const std::vector<std::string> before = InsertLines(original, "Order_Details");
  fs::remove_all(original);

  // Three rows whose discount is not 0, and the last row, get a quiet NaN, +inf, -inf and a signalling NaN.
  const std::vector<std::vector<uint8_t>> bits = {
      {0, 0, 0xC0, 0x7F}, {0, 0, 0x80, 0x7F}, {0, 0, 0x80, 0xFF}, {1, 0, 0x80, 0x7F}};
  std::vector<size_t> rows;
  for (size_t r = 0; r < offsets.size() && rows.size() < 3; ++r)
    if (NumberValues(before[r]).back() != "0") rows.push_back(r);
  rows.push_back(offsets.size() - 1);
  std::vector<std::pair<int64_t, std::vector<uint8_t>>> edits;
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_GE(offsets[rows[i]], 0);
    edits.push_back({offsets[rows[i]], bits[i]});
  }
  EditedCopy copy("v655-northwind", edits);
  ASSERT_TRUE(AnalyseFile(copy.path));
  std::string out = copy.dir + "/out";
  fs::create_directory(out);
  const int64_t written = SaveWholeDatabase(out);

  const std::vector<std::string> after = InsertLines(out, "Order_Details");
  ASSERT_EQ(after.size(), before.size());
  for (size_t r = 0; r < offsets.size(); ++r) {
    const bool edited = std::find(rows.begin(), rows.end(), r) != rows.end();
    std::vector<std::string> want = NumberValues(before[r]);
    if (edited) want.back() = "0";
    EXPECT_EQ(NumberValues(after[r]), want) << "row " << r;
  }
  EXPECT_EQ(ShortfallCount(SaveShortfall::kValuesNotSaved), baseline + 4);
  EXPECT_NE(SavingOutcomeMessage().ToUtf8().find(std::to_string(baseline + 4) + " value(s) were not saved"), std::string::npos)
      << SavingOutcomeMessage().ToUtf8();
  ExpectEveryRowArrives(out, written);
  g_SavePath.Empty();
}

// Customers' Phone made a hierarchyid and Fax a CLR type of the database's own: the table is created
// with hierarchyid and varbinary(max), the values are their stored bytes in hexadecimal, and the end
// message counts the column that became varbinary(max).
TEST(EditedFixtures, CustomersWithCLRColumnsIsCreatedAndEveryRowArrives) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-northwind")));
  const int64_t tableId = TableIdOf("Customers");
  g_MdfFile.Close();  // held without sharing: the column records are looked up in the file itself
  const int64_t phone = ColumnRecordOffset(MdfPath("v655-northwind"), tableId, u"Phone");
  const int64_t fax = ColumnRecordOffset(MdfPath("v655-northwind"), tableId, u"Fax");
  ASSERT_GT(phone, 0);
  ASSERT_GT(fax, 0);
  // Type id 240 at offset 14 of the record, the user type id at 15: 128 hierarchyid, 300 one of its own.
  EditedCopy copy("v655-northwind", {{phone + 14, {240, 128, 0, 0, 0}}, {fax + 14, {240, 0x2C, 1, 0, 0}}});
  ASSERT_TRUE(AnalyseFile(copy.path));
  std::string out = copy.dir + "/out";
  fs::create_directory(out);
  const int64_t written = SaveWholeDatabase(out);

  std::vector<std::string> create = SplitCrLf(ReadWholeFile(out + "/Tables_Create/Customers_Create.sql"));
  ASSERT_EQ(create.size(), 3u);
  EXPECT_NE(create[1].find(",[Phone] hierarchyid Null,[Fax] varbinary(max) Null)"), std::string::npos) << create[1];
  EXPECT_EQ(create[1].find("no such datatype"), std::string::npos);
  EXPECT_EQ(ShortfallCount(SaveShortfall::kClrColumnsAsVarbinary), 1);
  EXPECT_NE(SavingOutcomeMessage().ToUtf8().find("1 column(s) of the database's own CLR types were created as varbinary(max)"),
            std::string::npos)
      << SavingOutcomeMessage().ToUtf8();
  // The first customer's phone, "030-0074321", as its UTF-16 bytes.
  std::vector<std::string> data = InsertLines(out, "Customers");
  ASSERT_FALSE(data.empty());
  EXPECT_NE(data[0].find(",0x3000330030002D003000300037003400330032003100,"), std::string::npos) << data[0];
  ExpectEveryRowArrives(out, written);
  g_SavePath.Empty();
}
}  // namespace
