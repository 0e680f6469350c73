// Copies of the real files with 1 % and 5 % of their pages overwritten by random bytes (fixed seeds), as a
// failing disk leaves them. Nothing may crash; a saving that wrote fewer rows than the tree counts never
// tells success; and while the boot page and the system tables' own pages are intact, every row that
// lies on an intact data page of a 2005/2008 file is shown and saved, also when the page overwritten was
// the table's IAM page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "browser/MemoryGrid.h"
#include "browser/RecordLoading.h"
#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/robust/ShownAndSaved.h"
#include "tests/support/Fixtures.h"

namespace {

constexpr size_t kPage = 8192;
constexpr size_t kBootPage = 9;
constexpr int kHeaderPageId = 32;

// A grid that also notes, for each row, the page it was decoded from (the page in g_PageBuffer).
class PageNotingGrid : public MemoryGrid {
 public:
  void Clear() override {
    MemoryGrid::Clear();
    pages.clear();
  }
  void InsertRow(int index) override {
    MemoryGrid::InsertRow(index);
    pages.insert(pages.begin() + index, ReadI32(g_PageBuffer + kHeaderPageId));
  }
  std::vector<int32_t> pages;
};

using Row = std::vector<std::string>;

std::vector<Row> RowsOf(const MemoryGrid& grid) {
  std::vector<Row> rows;
  for (const auto& r : grid.Rows()) {
    rows.emplace_back();
    for (const CString& cell : r) rows.back().push_back(cell.ToUtf8());
  }
  return rows;
}

// Every user table's rows with the page each lies on, from the file open and analysed.
std::map<std::string, std::vector<std::pair<int32_t, Row>>> RowsByPage() {
  std::map<std::string, std::vector<std::pair<int32_t, Row>>> out;
  std::vector<CString> tables;
  for (const _SYSOBJECTS& t : g_UserTables) tables.push_back(t.m_name);
  for (const CString& name : tables) {
    PageNotingGrid grid;
    ShowTableRecords(grid, name + CString(u"(1)"));
    const std::vector<Row> rows = RowsOf(grid);
    auto& list = out[name.ToUtf8()];
    for (size_t k = 0; k < rows.size(); ++k) list.emplace_back(grid.pages[k], rows[k]);
  }
  return out;
}

// Pages a damage test may overwrite: all but the boot page and, when spared, the system tables' pages.
// Those carry an object id below 100 in 2000 files; in newer files an index id below 256 (bytes 6..7 of
// the allocation-unit id; a user table's units have 256 or more there, and small object ids too).
std::vector<size_t> Overwritable(const std::string& f, bool file2000, bool spareSystemPages) {
  std::vector<size_t> pages;
  for (size_t p = 0; (p + 1) * kPage <= f.size(); ++p) {
    if (p == kBootPage) continue;
    const uint8_t* header = reinterpret_cast<const uint8_t*>(f.data()) + p * kPage;
    const int32_t owner = ReadI32(header + kHeaderObjectId);
    const bool system = file2000 ? owner > 0 && owner < 100 : owner != 0 && ReadU16(header + kHeaderIndexId) < 256;
    if (spareSystemPages && system) continue;
    pages.push_back(p);
  }
  return pages;
}

// Overwrites percent % of the file's pages, chosen among candidates; returns the pages overwritten.
std::set<size_t> Overwrite(std::string& f, const std::vector<size_t>& candidates, int percent, std::mt19937& r) {
  const size_t count = std::max<size_t>(1, f.size() / kPage * percent / 100);
  std::vector<size_t> pick = candidates;
  std::shuffle(pick.begin(), pick.end(), r);
  pick.resize(std::min(count, pick.size()));
  for (size_t p : pick)
    for (size_t b = 0; b < kPage; ++b) f[p * kPage + b] = static_cast<char>(r());
  return std::set<size_t>(pick.begin(), pick.end());
}

// Every row of wanted is among got, as many times as it is in wanted.
void ExpectContained(const std::vector<Row>& wanted, std::vector<Row> got, const std::string& what) {
  std::multiset<Row> pool(got.begin(), got.end());
  size_t missing = 0;
  for (const Row& row : wanted) {
    auto it = pool.find(row);
    if (it == pool.end()) ++missing;
    else pool.erase(it);
  }
  EXPECT_EQ(missing, 0u) << what << ": " << missing << " of " << wanted.size() << " rows on intact pages lost";
}

TEST(OverwrittenPages, NoCrashAndEveryRowOnAnIntactDataPageIsShownAndSaved) {
  SetPacing(false);
  for (const std::string& name : AllMdfNames()) {
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    if (!g_Is2000 && !g_Is2005 && !g_Is2008) continue;
    const bool newer = !g_Is2000;
    const auto truth = RowsByPage();
    ResetAsOpenDoes();
    const std::string original = ReadWholeFile(MdfPath(name));
    const std::string path = CopyOfFixture(name, "overwritten");
#ifdef _WIN32
    // Under Wine file creation is slow: one seed, system pages spared.
    const std::vector<bool> spares = {true};
    const unsigned seeds = 1;
#else
    const std::vector<bool> spares = {true, false};
    const unsigned seeds = 2;
#endif
    for (int percent : {1, 5}) {
      for (bool spare : spares) {
        for (unsigned seed = 1; seed <= (spare ? seeds : 1u); ++seed) {
          SCOPED_TRACE(name + ": " + std::to_string(percent) + " % of pages" + (spare ? " but the system tables'" : "") +
                       ", seed " + std::to_string(seed));
          std::mt19937 random(seed * 104729u + static_cast<unsigned>(percent));
          std::string damaged = original;
          const std::set<size_t> lost = Overwrite(damaged, Overwritable(damaged, !newer, spare), percent, random);
          ASSERT_NO_FATAL_FAILURE(OverwriteFile(path, damaged));
          const ShownAndSaved got = ShowAndSaveFile(path);
          if (!newer) continue;  // 2000 tables have no data scripts
          long long counted = 0;
          for (const auto& [table, count] : got.treeCounts) counted += count > 0 ? count : 0;
          if (got.rowsWritten < counted)
            EXPECT_NE(got.message, "Saving Completed Successfully.") << got.rowsWritten << " of " << counted << " rows";
          if (!spare) continue;
          size_t intactRows = 0;
          for (const auto& [table, rows] : truth) {
            std::vector<Row> intact;
            for (const auto& [page, row] : rows)
              if (!lost.count(static_cast<size_t>(page))) intact.push_back(row);
            auto shown = got.rows.find(table);
            ASSERT_NE(shown, got.rows.end()) << table;
            ExpectContained(intact, shown->second, table + " shown");
            intactRows += intact.size();
          }
          EXPECT_GE(got.rowsWritten, static_cast<long long>(intactRows)) << "rows saved";
        }
      }
    }
    ResetAsOpenDoes();
  }
}

}  // namespace

namespace {

// The first IAM page of every user table destroyed at once: each table's rows are still all shown (in
// file order, which may differ from the chain's) and saved.
TEST(OverwrittenPages, TablesWhoseFirstIamPageIsDestroyedKeepEveryRow) {
  SetPacing(false);
  for (const char* name : {"v611-kigg", "v611-bltoolkit", "v611-pubs-upgraded", "v655-northwind", "v655-pubs"}) {
    SCOPED_TRACE(name);
    const ShownAndSaved untouched = ShowAndSaveFile(MdfPath(name));
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    std::set<int64_t> iamPages;
    for (const _SYSOBJECTS& t : g_UserTables)
      if (const _SYSINDEXES* e = FindRowDataEntry(t.m_objectId)) iamPages.insert(e->m_firstIamPage);
    ResetAsOpenDoes();
    ASSERT_GT(iamPages.size(), 1u);
    const std::string path = CopyOfFixture(name, "noiam");
    std::string bytes = ReadWholeFile(path);
    std::mt19937 random(7);
    for (int64_t p : iamPages)
      for (size_t b = 0; b < kPage; ++b) bytes[static_cast<size_t>(p) * kPage + b] = static_cast<char>(random());
    ASSERT_NO_FATAL_FAILURE(OverwriteFile(path, bytes));
    const ShownAndSaved got = ShowAndSaveFile(path);
    for (const auto& [table, rows] : untouched.rows) {
      auto shown = got.rows.find(table);
      ASSERT_NE(shown, got.rows.end()) << table;
      std::vector<Row> a = rows, b = shown->second;
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(b, a) << table;
    }
    EXPECT_EQ(got.rowsWritten, untouched.rowsWritten);
    EXPECT_EQ(got.message, untouched.message);
  }
}

}  // namespace

namespace {

// A table upgraded from 2000 keeps its old page ids: object id and index id 1 on its IAM page, index id 0
// on its data pages, while its allocation unit's id says 1. authors of the upgraded pubs with its IAM
// page zeroed: its 23 rows are found on the data pages the analysis saw, as a native table's are.
TEST(OverwrittenPages, AnUpgradedTableWhoseIamPageIsZeroedKeepsEveryRow) {
  SetPacing(false);
  const ShownAndSaved untouched = ShowAndSaveFile(MdfPath("v611-pubs-upgraded"));
  ASSERT_TRUE(AnalyseFile(MdfPath("v611-pubs-upgraded")));
  int64_t iam = 0;
  for (const _SYSOBJECTS& t : g_UserTables)
    if (t.m_name == CString(u"authors"))
      if (const _SYSINDEXES* e = FindRowDataEntry(t.m_objectId)) {
        iam = e->m_firstIamPage;
        EXPECT_EQ(e->m_allocUnitIndexId, 1);
      }
  ResetAsOpenDoes();
  ASSERT_GT(iam, 0);
  const std::string path = CopyOfFixture("v611-pubs-upgraded", "upgradediam");
  std::string bytes = ReadWholeFile(path);
  const uint8_t* header = reinterpret_cast<const uint8_t*>(bytes.data()) + static_cast<size_t>(iam) * kPage;
  ASSERT_EQ(ReadU16(header + kHeaderIndexId), 1);  // the old ids, as the comment above says
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(iam * static_cast<int64_t>(kPage)), kPage, '\0');
  ASSERT_NO_FATAL_FAILURE(OverwriteFile(path, bytes));
  const ShownAndSaved got = ShowAndSaveFile(path);
  ASSERT_EQ(untouched.rows.at("authors").size(), 23u);
  EXPECT_EQ(got.rows.at("authors"), untouched.rows.at("authors"));
  EXPECT_EQ(got.rowsWritten, untouched.rowsWritten);
  EXPECT_EQ(got.message, untouched.message);
  EXPECT_TRUE(got.files == untouched.files);
}

}  // namespace
