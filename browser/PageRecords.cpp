#include "browser/PageRecords.h"

#include "browser/CellText.h"
#include "browser/RecordLoading.h"
#include "framework/WorkerControl.h"
#include "reader/Bytes.h"

namespace {
constexpr uint8_t kDataPageType = 1;

// The grid column of each plan column: its place among g_TableColumns (the grid's columns), or its
// own place in the plan when g_TableColumns does not list it.
std::vector<int> GridColumnsOf(const RecordPlan& plan) {
  std::vector<int> grid(plan.columns.size());
  for (size_t k = 0; k < plan.columns.size(); ++k) {
    grid[k] = static_cast<int>(k);
    int index = 0;
    for (const _SYSCOLUMNS& shown : g_TableColumns) {
      if (shown.m_objectId == plan.columns[k].m_objectId && shown.m_columnId == plan.columns[k].m_columnId) {
        grid[k] = index;
        break;
      }
      ++index;
    }
  }
  return grid;
}
}  // namespace

bool IsTableDataPage(const uint8_t* page, bool file2000) {
  if (page[kHeaderPageType] != kDataPageType) return false;
  return !file2000 || ReadI32(page + kHeaderObjectId) == g_IamObjectId;
}

int ShowPageRecords(IGridSink& grid, int64_t page, int64_t tableId) {
  g_RowColumns.RemoveAll();
  std::vector<_SYSCOLUMNS> columns;
  for (const _SYSCOLUMNS& c : g_AllColumns)
    if (c.m_objectId == tableId) columns.push_back(c);
  RecordPlan plan = BuildRecordPlan(std::move(columns));
  for (const _SYSCOLUMNS& c : plan.columns) g_RowColumns.AddTail(c);
  const std::vector<int> gridColumns = GridColumnsOf(plan);

  return DecodePageRecords(page, plan, [&](const std::vector<RecordCell>& cells) {
    ++g_GridRowIndex;
    grid.InsertRow(g_GridRowIndex);
    for (size_t k = 0; k < cells.size(); ++k)
      grid.SetCell(g_GridRowIndex, gridColumns[k], GridCellText(g_PageBuffer, cells[k], plan.columns[k]));
    ++g_RowsShown;
    if (g_RowsShown == g_RowQuota) return false;
    // Between two records, the row and its counters complete: a page can hold hundreds of rows, and
    // Stop should not wait for all of them before it asks.
    WorkerSafePoint();
    return true;
  });
}

int ShowPageRecords2000(IGridSink& grid, int64_t page) {
  std::vector<_SYSCOLUMNS> columns(g_TableColumns.begin(), g_TableColumns.end());
  RecordPlan plan = BuildRecordPlan2000(std::move(columns));
  int rowIndex = 0;
  int result = DecodePageRecords(page, plan, [&](const std::vector<RecordCell>& cells) {
    grid.InsertRow(rowIndex);
    for (size_t k = 0; k < cells.size(); ++k)
      grid.SetCell(rowIndex, static_cast<int>(k), GridCellText2000(g_PageBuffer, cells[k], plan.columns[k]));
    ++rowIndex;
    WorkerSafePoint();  // between two records, as for the newer files
    return true;
  });
  return result == kPageWithoutSlots ? kPageWithoutSlots : kPageDecoded;
}
