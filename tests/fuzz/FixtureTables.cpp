/*
 * Analyses the fixture files one after another through the reader's global catalogue and page
 * buffer, and copies out what the fuzz harnesses need, so the result outlives each file's globals.
 */
#include "tests/fuzz/FixtureTables.h"

#include <algorithm>

#include "browser/RecordLoading.h"
#include "reader/Page.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

std::vector<FixtureTable> CollectFixtureTables(size_t pagesPerTable) {
  std::vector<FixtureTable> tables;
  for (const std::string& name : AllMdfNames()) {
    if (!AnalyseFile(MdfPath(name)) || (!g_Is2000 && !g_Is2005 && !g_Is2008)) continue;
    const bool file2000 = g_Is2000 != 0;
    for (const _SYSOBJECTS& t : g_UserTables) {
      FixtureTable table;
      table.fixture = name;
      table.file2000 = file2000;
      for (const _SYSCOLUMNS& c : g_AllColumns)
        if (c.m_objectId == t.m_objectId) table.columns.push_back(c);
      // Columns sharing an id stay in catalogue order.
      std::stable_sort(table.columns.begin(), table.columns.end(),
                       [](const _SYSCOLUMNS& a, const _SYSCOLUMNS& b) { return a.m_columnId < b.m_columnId; });
      // The limit is tested before the read: with pagesPerTable 1, the call after the first kept
      // page returns false and leaves g_PageBuffer alone.
      auto keep = [&](int64_t p) {
        if (table.pages.size() >= pagesPerTable) return false;
        CMdf_Repair::ReadPage(p);
        if (g_PageBuffer[kHeaderPageType] != 1) return true;  // a data page, not a text or index page
        table.pages.emplace_back(g_PageBuffer, g_PageBuffer + kPageSize);
        return true;
      };
      try {
        // This walk gets no result from keep; once the limit is reached, further pages are passed
        // over unread.
        if (file2000) {
          for (const _SYSINDEXES& e : g_TableIndexes)
            if (e.m_objectId == t.m_objectId) WalkTableDataPages2000(e, [&](int64_t p) { keep(p); });
        } else if (const _SYSINDEXES* e = FindRowDataEntry(t.m_objectId)) {
          WalkTableDataPages(*e, keep);
        }
      } catch (const CFileException&) {
      }
      // A read failure above still leaves the pages kept before it. PageFuzzer takes a remainder
      // by columns.size(), so a table without columns must not get in.
      if (!table.pages.empty() && !table.columns.empty()) tables.push_back(std::move(table));
    }
  }
  ResetAsOpenDoes();
  return tables;
}

std::vector<std::string> SmallFixtureNames() {
  return {"v539-model", "v539-pubs", "v611-pubs-upgraded", "v655-nerddinner", "v655-pubs"};
}
