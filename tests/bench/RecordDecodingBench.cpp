// Decoding speed: the data pages of the Northwind 2008 fixture's tables, copied over and over into a
// 200 MB file, decoded and formatted page by page as the record grid does (into a grid that only
// counts). Prints rows per second. Built, not run by ctest:  tovanel_bench [megabytes]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "browser/GridSink.h"
#include "browser/PageRecords.h"
#include "browser/RecordLoading.h"
#include "platform/File64.h"
#include "platform/Pause.h"
#include "reader/MdfRepair.h"

namespace {
class CountingGrid : public IGridSink {
 public:
  void Clear() override {}
  void AddColumn(const CString&, int) override {}
  void InsertRow(int) override { ++rows; }
  void SetCell(int, int, const CString& text) override { ++cells; chars += text.GetLength(); }
  long long rows = 0, cells = 0, chars = 0;
};

struct SourcePage {
  std::vector<uint8_t> bytes;
  int64_t tableId;
};
}  // namespace

int main(int argc, char** argv) {
  SetPacing(false);
  const long long megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
  const std::string fixture = std::string(TOVANEL_FIXTURES) + "/mdf/v655-northwind.mdf";
  if (!g_MdfFile.Open(CString::FromUtf8(fixture))) {
    std::fprintf(stderr, "cannot open %s\n", fixture.c_str());
    return 1;
  }
  CMdf_Repair reader;
  reader.CheckFileVersion();
  std::vector<SourcePage> sources;
  for (const _SYSOBJECTS& t : g_UserTables)
    if (const _SYSINDEXES* e = FindRowDataEntry(t.m_objectId))
      WalkTableDataPages(*e, [&](int64_t p) {
        CMdf_Repair::ReadPage(p);
        sources.push_back({std::vector<uint8_t>(g_PageBuffer, g_PageBuffer + kPageSize), t.m_objectId});
        return true;
      });
  g_MdfFile.Close();
  if (sources.empty()) return 1;

  // Page 0 stays empty; pages 1.. repeat the sources in order.
  const long long pageCount = megabytes * 1024 * 1024 / kPageSize;
  const std::string path = "/tmp/tovanel-bench-records.mdf";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> zero(kPageSize, 0);
    out.write(zero.data(), kPageSize);
    for (long long i = 1; i < pageCount; ++i)
      out.write(reinterpret_cast<const char*>(sources[(i - 1) % sources.size()].bytes.data()), kPageSize);
  }
  if (!g_MdfFile.Open(CString::FromUtf8(path))) return 1;

  CountingGrid grid;
  g_RowQuota = 0;  // no quota: every record is shown
  const auto start = std::chrono::steady_clock::now();
  for (long long i = 1; i < pageCount; ++i) {
    g_GridRowIndex = -1;
    g_RowsShown = 0;
    ShowPageRecords(grid, i, sources[(i - 1) % sources.size()].tableId);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // The same pages located only (cells found, no texts made), with each table's plan built once.
  std::vector<std::pair<int64_t, RecordPlan>> plans;
  for (const _SYSOBJECTS& t : g_UserTables) {
    std::vector<_SYSCOLUMNS> columns;
    for (const _SYSCOLUMNS& c : g_AllColumns)
      if (c.m_objectId == t.m_objectId) columns.push_back(c);
    plans.emplace_back(t.m_objectId, BuildRecordPlan(columns));
  }
  long long located = 0;
  const auto start2 = std::chrono::steady_clock::now();
  for (long long i = 1; i < pageCount; ++i) {
    const int64_t id = sources[(i - 1) % sources.size()].tableId;
    for (const auto& [table, plan] : plans)
      if (table == id) DecodePageRecords(i, plan, [&](const std::vector<RecordCell>&) { ++located; return true; });
  }
  const double seconds2 = std::chrono::duration<double>(std::chrono::steady_clock::now() - start2).count();
  g_MdfFile.Close();
  std::remove(path.c_str());

  std::printf("decoded %lld pages (%lld MB) from %zu distinct fixture pages: %lld rows, %lld cells in %.2f s\n",
              pageCount - 1, megabytes, sources.size(), grid.rows, grid.cells, seconds);
  std::printf("%.0f rows/s, %.0f cells/s, %.1f MB/s\n", grid.rows / seconds, grid.cells / seconds,
              megabytes / seconds);
  std::printf("located only: %lld rows in %.2f s, %.0f rows/s\n", located, seconds2, located / seconds2);
  return 0;
}
