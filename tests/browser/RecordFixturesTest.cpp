// Every user table of every real fixture: the records decoded from the file against the reference
// values (firstRowsTruth, compared as values, not display forms), and the grid's row count against the
// table's row count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser/CellText.h"
#include "browser/ColumnTypeIds.h"
#include "browser/MemoryGrid.h"
#include "browser/PageRecords.h"
#include "browser/RecordLoading.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"
#include "tests/reader/ReferenceJson.h"

namespace {
// Each byte gives two digits, high half first, so 0x0A becomes "0a". Zero bytes give an empty
// string, which lets CellHolds match an empty binary value against a bare "0x".
std::string Hex(const uint8_t* p, size_t n, bool upper) {
  static const char* lower = "0123456789abcdef";
  static const char* upperDigits = "0123456789ABCDEF";
  const char* d = upper ? upperDigits : lower;
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
  // char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A decimal number text without sign noise and trailing fraction zeros: "10.50" and "10.5" agree.
std::string CanonicalNumber(std::string s) {
  // Zeros are dropped only after a decimal point, so "100" stays "100", while "10.00" shrinks to
  // "10." and then to "10".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // This has to follow the stripping: "-0.00" becomes "-0" only there, and then equals a plain
  // "0".
  if (s == "-0") s = "0";
  return s;
}

bool SameFloat(const std::string& a, const std::string& b) {
  char* ea = nullptr;
  char* eb = nullptr;
  double x = std::strtod(a.c_str(), &ea);
  double y = std::strtod(b.c_str(), &eb);
  // An end pointer still at the start means no number was read. Without this test two unreadable
  // texts would both count as 0 and agree.
  if (ea == a.c_str() || eb == b.c_str()) return false;
  // The tolerance is absolute up to magnitude 1 and relative above it: 0.5 may differ by 0.000001,
  // 2000000 by 2.
  return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
}

// A reference datetime ("1994-09-14 00:00:00.000") against the grid's form "09/14/1994 0:00:00",
// with or without its fraction of a second.
bool SameDateTime(const std::string& iso, const std::string& shown) {
  int y, mo, d, h, mi, s, ms = 0;
  // The fraction is optional, so six fields are enough, and ms keeps its 0 when the reference has
  // none.
  if (std::sscanf(iso.c_str(), "%d-%d-%d %d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &ms) < 6) return false;
  int y2, mo2, d2, h2, mi2, s2, ms2 = -1;
  int n = std::sscanf(shown.c_str(), "%d/%d/%d %d:%d:%d.%d", &mo2, &d2, &y2, &h2, &mi2, &s2, &ms2);
  if (n < 6) return false;
  // With n == 6 the grid showed no fraction and the reference's is ignored. With n == 7 the digits
  // are compared as whole numbers, so both sides need the same number of fraction digits.
  return y == y2 && mo == mo2 && d == d2 && h == h2 && mi == mi2 && s == s2 && (n == 6 || ms == ms2);
}

// True when the decoded cell holds the reference value (null: the JSON null).
bool CellHolds(const JsonValue& truth, const uint8_t* page, const RecordCell& cell, const _SYSCOLUMNS& column,
               const std::string& shown, bool file2000) {
  if (truth.IsNull()) return cell.state == RecordCell::kNull;
  // A kMissing cell matches nothing, not even a JSON null, which demands kNull. An off-row cell
  // goes on to the comparison by type.
  if (cell.state == RecordCell::kNull || cell.state == RecordCell::kMissing) return false;
  const std::string& t = truth.text;
  const uint8_t* bytes = page + cell.offset;
  switch (column.m_typeId) {
    case kTypeText: case kTypeNtext: case kTypeImage:
      // Compares the bytes held in the record itself, not the text or image they lead to. Bytes 01
      // AF must read "<textptr 01af>".
      return t == "<textptr " + Hex(bytes, cell.length, false) + ">";
    case kTypeVarbinary: case kTypeBinary: case kTypeTimestamp:
      return Lower(t) == "0x" + Hex(bytes, cell.length, false);
    case kTypeXml:
      // Only the length is checked for XML; its content is not compared.
      return t == "<" + std::to_string(cell.length) + " bytes>";
    case kTypeBit:
      // The two grid forms differ: a 2000 file shows TRUE or FALSE, later ones the digit after a
      // space, such as " 1".
      return file2000 ? shown == (t == "1" ? "TRUE" : "FALSE") : shown == " " + t;
    case kTypeDateTime: case kTypeSmallDateTime:
      return SameDateTime(t, shown);
    case kTypeReal: case kTypeFloat:
      return SameFloat(t, shown);
    case kTypeMoney: case kTypeSmallMoney: case kTypeDecimal: case kTypeNumeric:
      return CanonicalNumber(t) == CanonicalNumber(shown);
    case kTypeUniqueIdentifier:
      return Lower(t) == Lower(shown);
    default:
      return t == shown;
  }
}

// Tells a column absent from the reference from one whose value is JSON null: the first is
// skipped, the second is compared.
bool HasMember(const JsonValue& object, const std::string& key) {
  for (const auto& member : object.members)
    if (member.first == key) return true;
  return false;
}

struct FileTally {
  int tables = 0, rows = 0, cells = 0, different = 0;
};

class RecordFixture : public ::testing::TestWithParam<std::string> {};

// Each table is read twice, once through ShowTableRecords and once by walking its pages here. The
// second reading is checked cell by cell against the reference, and then the whole grid must equal
// it.
TEST_P(RecordFixture, EveryValueInItsTrueColumnAndEveryRowCounted) {
  const std::string name = GetParam();
  const JsonValue expected = ParseJson(ReadWholeFile(FixturePath("expected/" + name + ".json")));
  if (expected["accepted"].text != "true") GTEST_SKIP() << "refused file";
  // Must come before the version flags and catalogue lists are used, since all that follows
  // depends on the file just analysed.
  ASSERT_TRUE(AnalyseFile(MdfPath(name)));
  const bool file2000 = !g_Is2005 && !g_Is2008;
  FileTally tally;

  for (const JsonValue& table : expected["tables"].items) {
    SCOPED_TRACE(name + " " + table["name"].text);
    const CString tableName = CString::FromUtf8(table["name"].text);
    const _SYSOBJECTS* object = nullptr;
    for (const _SYSOBJECTS& t : g_UserTables)
      if (t.m_name == tableName) { object = &t; break; }
    ASSERT_NE(object, nullptr);
    const int64_t tableId = object->m_objectId;
    ++tally.tables;

    // The grid as the record worker fills it.
    MemoryGrid grid;
    // The caption carries a fixed 1 whatever the table holds, so the row count check below also
    // shows that the load does not take its size from the caption.
    ShowTableRecords(grid, tableName + u"(1)");
    EXPECT_EQ(static_cast<long long>(grid.Rows().size()), table["rowCount"].AsInt());
    tally.rows += static_cast<int>(grid.Rows().size());

    // The same records in storage order, with their cells, through the shared decoder.
    std::vector<_SYSCOLUMNS> columns;
    for (const _SYSCOLUMNS& c : g_AllColumns)
      if (c.m_objectId == tableId) columns.push_back(c);
    // Plan, cells and shown texts are matched by position, so the columns are put in id order
    // rather than left in catalogue order.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const _SYSCOLUMNS& a, const _SYSCOLUMNS& b) { return a.m_columnId < b.m_columnId; });
    const RecordPlan plan = file2000 ? BuildRecordPlan2000(columns) : BuildRecordPlan(columns);
    const JsonValue& truthRows = table["firstRowsTruth"];
    std::vector<std::vector<std::string>> shownRows;
    size_t row = 0;
    // Runs while g_PageBuffer still holds the record's page, because cells are only offsets into
    // it. Every record's texts are kept for the grid comparison, but only the leading ones have
    // reference values.
    auto compareRecord = [&](const std::vector<RecordCell>& cells) {
      std::vector<std::string> shown;
      for (size_t k = 0; k < cells.size(); ++k)
        shown.push_back((file2000 ? GridCellText2000(g_PageBuffer, cells[k], plan.columns[k])
                                  : GridCellText(g_PageBuffer, cells[k], plan.columns[k])).ToUtf8());
      shownRows.push_back(shown);
      if (row < truthRows.items.size()) {
        const JsonValue& truth = truthRows.items[row];
        for (size_t k = 0; k < plan.columns.size(); ++k) {
          const std::string col = plan.columns[k].m_name.ToUtf8();
          if (!HasMember(truth, col)) continue;
          ++tally.cells;
          if (!CellHolds(truth[col], g_PageBuffer, cells[k], plan.columns[k], shown[k], file2000)) {
            ++tally.different;
            ADD_FAILURE() << "row " << row << " column " << col << ": shown '" << shown[k] << "', expected '"
                          << truth[col].text << "'";
          }
        }
      }
      ++row;
      return true;
    };
    if (table["rowCount"].AsInt() > 0) {
      if (file2000) {
        for (const _SYSINDEXES& e : g_TableIndexes)
          if (e.m_objectId == tableId)
            WalkTableDataPages2000(e, [&](int64_t p) { DecodePageRecords(p, plan, compareRecord); });
      } else if (const _SYSINDEXES* e = FindRowDataEntry(tableId)) {
        // The quota is tested after each record is counted, and both callbacks return the result:
        // the inner one ends the page, the outer one the walk. With a quota of 4 and three records
        // on the first page, the second page stops after its first record.
        const long long quota = table["rowCount"].AsInt();
        WalkTableDataPages(*e, [&](int64_t p) {
          DecodePageRecords(p, plan, [&](const std::vector<RecordCell>& cells) {
            compareRecord(cells);
            return static_cast<long long>(row) < quota;
          });
          return static_cast<long long>(row) < quota;
        });
      }
    }
    EXPECT_EQ(row, static_cast<size_t>(table["rowCount"].AsInt()));
    // Reference rows beyond the last decoded record would otherwise go uncompared without notice.
    EXPECT_LE(truthRows.items.size(), row);

    // The grid shows exactly these rows: in this order for 2005/2008; for 2000 each page's rows above
    // the earlier pages', so compare them as a set there.
    std::vector<std::vector<std::string>> gridRows;
    for (const auto& r : grid.Rows()) {
      std::vector<std::string> texts;
      for (const CString& c : r) texts.push_back(c.ToUtf8());
      gridRows.push_back(texts);
    }
    if (file2000) {
      // Sorting keeps duplicate rows, so their number still has to agree. The reference comparison
      // is already done by now, in storage order.
      std::sort(gridRows.begin(), gridRows.end());
      std::sort(shownRows.begin(), shownRows.end());
    }
    EXPECT_EQ(gridRows, shownRows);
  }
  std::printf("[records] %s | tables %d | rows %d | cells compared %d | cells different %d\n", name.c_str(),
              tally.tables, tally.rows, tally.cells, tally.different);
  EXPECT_EQ(tally.different, 0);
}

INSTANTIATE_TEST_SUITE_P(AllFixtures, RecordFixture, ::testing::ValuesIn(AllMdfNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           // Test names cannot contain a hyphen, so "v655-pubs" becomes
                           // "v655_pubs". Fixture names must stay distinct after this replacement.
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });
}  // namespace
