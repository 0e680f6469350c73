// The streaming grid against the in-memory grid: every table of a 2008 and a 2000 fixture gives the
// same rows in the same order; a 2008 table's rows are handed on while the load runs, one row kept at a
// time, a 2000 table's only at the end (its grid puts later pages on top).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/MemoryGrid.h"
#include "browser/RecordLoading.h"
#include "browser/RowStreamGrid.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace {
using Rows = std::vector<std::vector<CString>>;

TEST(RowStreamGrid, GivesTheInMemoryGridsRowsForEveryTable) {
  for (const char* name : {"v655-northwind", "v611-bltoolkit", "v539-northwind", "v539-pubs"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    const bool file2000 = g_Is2000 != 0;
    size_t streamedTables = 0;
    for (const _SYSOBJECTS& table : g_UserTables) {
      SCOPED_TRACE(table.m_name.ToUtf8());
      MemoryGrid memory;
      ShowTableRecords(memory, table.m_name + u"()");
      Rows streamed;
      size_t handedOnDuringLoad = 0;
      bool loading = true;
      RowStreamGrid stream(
          [&](const std::vector<CString>& row) {
            streamed.push_back(row);
            if (loading) ++handedOnDuringLoad;
          },
          !file2000);
      ShowTableRecords(stream, table.m_name + u"()");
      loading = false;
      stream.Finish();
      EXPECT_EQ(streamed, memory.Rows());
      EXPECT_EQ(stream.ColumnCount(), memory.Columns().size());
      if (file2000) {
        EXPECT_EQ(handedOnDuringLoad, 0u);
      } else if (memory.Rows().size() > 1) {
        EXPECT_EQ(handedOnDuringLoad, memory.Rows().size() - 1);  // all but the last, complete at Finish
        ++streamedTables;
      }
    }
    if (!file2000) EXPECT_GT(streamedTables, 0u);
  }
  g_MdfFile.Close();
}

TEST(RowStreamGrid, InsertsAboveKeptRowsKeepGridOrder) {
  Rows out;
  RowStreamGrid grid([&](const std::vector<CString>& row) { out.push_back(row); }, false);
  grid.AddColumn(CString("a"), 100);
  for (const char* page : {"1", "2"}) {  // the 2000 decoder: each page's rows from the top again
    for (int i = 0; i < 2; ++i) {
      grid.InsertRow(i);
      grid.SetCell(i, 0, CString(page) + CString(i ? "b" : "a"));
    }
  }
  grid.SetCell(5, 0, CString("outside"));
  EXPECT_TRUE(out.empty());
  grid.Finish();
  EXPECT_EQ(out, (Rows{{CString("2a")}, {CString("2b")}, {CString("1a")}, {CString("1b")}}));
}
}  // namespace
