/*
 * Loads one table into the record grid. ShowTableRecords collects the table's columns and index
 * entries in shared globals, sets up the grid's columns and starts the page walk, which hands each
 * page to the decoder of the file's version. The 2005/2008 walk filters pages by their header and
 * stops at the row quota; the 2000 walk follows the chain without either. The page lists and
 * counters are globals that each walk overwrites, so two walks must not overlap, and a visit
 * callback must not start another one.
 */
#include "browser/RecordLoading.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "browser/PageRecords.h"
#include "framework/WorkerControl.h"
#include "platform/File64.h"
#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "reader/SchemaNames.h"
#include "reader/ScannedDataPages.h"

int64_t g_ShownTableId = 0;
CList<_SYSCOLUMNS> g_TableColumns;
CList<_SYSCOLUMNS> g_RowColumns;
CList<_SYSINDEXES> g_SelectedTableIndexes;
CList<_SYSINDEXES> g_WorkIndexes;
CList<int64_t> g_TablePages;
int32_t g_GridRowIndex = -1;
int32_t g_RowsShown = 0;
int32_t g_RowQuota = 0;

namespace {
constexpr int kColumnWidth = 100;
constexpr uint32_t kHeaderProbeBytes = 512;
constexpr uint8_t kInRowDataUnit = 1;

bool IsHeapOrClustered(const _SYSINDEXES& e) { return e.m_indexId == 0 || e.m_indexId == 1; }

// The header object id of page p, from its first bytes only (g_PageBuffer is left alone).
int32_t PageHeaderObjectId(int64_t page) {
  // Zeroed first, so that bytes the read does not fill count as 0 instead of stack contents.
  uint8_t header[kHeaderProbeBytes] = {};
  g_MdfFile.ReadAt(static_cast<uint64_t>(page) * kPageSize, header, kHeaderProbeBytes);
  return ReadI32(header + kHeaderObjectId);
}

// True when page p's header names the entry's allocation unit by both parts of its id.
bool PageHeaderIsUnits(int64_t page, const _SYSINDEXES& entry) {
  uint8_t header[kHeaderProbeBytes] = {};
  g_MdfFile.ReadAt(static_cast<uint64_t>(page) * kPageSize, header, kHeaderProbeBytes);
  // Both parts are compared because units of the same object part can differ in the index part.
  return ReadI32(header + kHeaderObjectId) == entry.m_allocUnitObjId &&
         IsDataPageIndexIdOfUnit(ReadU16(header + kHeaderIndexId), entry.m_allocUnitIndexId);
}

void ReadChainOf(const _SYSINDEXES& entry) {
  // Both lists are shared, so they are emptied before the chain is read; otherwise pages of the
  // previous table would be walked as well. The IAM pages must be read before their extents are
  // expanded.
  g_IamPageList.RemoveAll();
  g_ScanPageList.RemoveAll();
  CMdf_Repair::ReadIamPageList(static_cast<int64_t>(entry.m_firstIamPage));
  CMdf_Repair::ExpandExtentPages();
}

void ReadTableRecords2005(IGridSink& grid) {
  // Holds at most one entry after the loop. Without a row data entry it stays empty and no page is
  // visited.
  g_WorkIndexes.RemoveAll();
  for (const _SYSOBJECTS& t : g_UserTables) {
    if (t.m_objectId != g_ShownTableId) continue;
    if (const _SYSINDEXES* e = FindRowDataEntry(t.m_objectId)) {
      g_RowQuota = e->m_rowCount;
      g_WorkIndexes.AddTail(*e);
    }
    break;
  }
  // Reset once per load and not per page, since the row position and the count run on across the
  // table's pages.
  g_GridRowIndex = -1;
  g_RowsShown = 0;
  for (const _SYSINDEXES& entry : g_WorkIndexes) {
    WalkTableDataPages(entry, [&](int64_t p) {
      WorkerSafePoint();  // between two pages: Stop may hold or end the load here
      // Any other result, whatever the page yielded, moves on to the next page; reaching the quota
      // clears the counters and ends the walk.
      if (ShowPageRecords(grid, p, static_cast<int64_t>(entry.m_objectId)) != kPageQuotaReached) return true;
      g_RowQuota = 0;
      g_RowsShown = 0;
      return false;
    });
  }
}

void ReadTableRecords2000(IGridSink& grid) {
  for (const _SYSINDEXES& entry : g_SelectedTableIndexes)
    WalkTableDataPages2000(entry, [&](int64_t p) {
      WorkerSafePoint();  // between two pages: Stop may hold or end the load here
      ShowPageRecords2000(grid, p);
    });
}
}  // namespace

CString TableNameFromCaption(const CString& caption) {
  long open = caption.ReverseFind(u'(');
  if (open < 0) return CString();
  return caption.Left(static_cast<size_t>(open));
}

void ShowTableRecords(IGridSink& grid, const CString& caption) {
  const CString name = TableNameFromCaption(caption);
  for (const _SYSOBJECTS& t : g_UserTables)
    if (ShownObjectName(t) == name) return ShowTableRecords(grid, t.m_objectId);
  // No table matched: the grid is emptied so that it does not go on showing the previous table.
  grid.Clear();
}

void ShowTableRecords(IGridSink& grid, int64_t tableId) {
  g_TableColumns.RemoveAll();
  g_SelectedTableIndexes.RemoveAll();
  g_ShownTableId = tableId;

  bool found = false;
  for (const _SYSOBJECTS& t : g_UserTables) {
    if (t.m_objectId != tableId) continue;
    found = true;
    for (const _SYSCOLUMNS& c : g_AllColumns)
      if (c.m_objectId == t.m_objectId) g_TableColumns.AddTail(c);
    for (const _SYSINDEXES& e : g_TableIndexes)
      if (static_cast<int64_t>(e.m_objectId) == t.m_objectId) g_SelectedTableIndexes.AddTail(e);
    break;
  }

  grid.Clear();
  // Sorted in a vector and then put back, so that the nth entry of g_TableColumns is also the nth
  // grid column.
  std::vector<_SYSCOLUMNS> sorted(g_TableColumns.begin(), g_TableColumns.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const _SYSCOLUMNS& a, const _SYSCOLUMNS& b) { return a.m_columnId < b.m_columnId; });
  g_TableColumns.RemoveAll();
  for (const _SYSCOLUMNS& c : sorted) {
    g_TableColumns.AddTail(c);
    grid.AddColumn(c.m_name, kColumnWidth);
  }

  if (found) {
    for (const _SYSINDEXES& e : g_TableIndexes) {
      if (static_cast<int64_t>(e.m_objectId) != tableId) continue;
      // When the table's first entry counts 0 rows, the grid keeps its column headings and no page
      // is read.
      if (e.m_rowCount == 0) break;
      ReadTableRecords(grid);
    }
  }
  // These lists are valid during the load alone; code that runs afterwards finds them empty.
  g_TableColumns.RemoveAll();
  g_SelectedTableIndexes.RemoveAll();
}

void ReadTableRecords(IGridSink& grid) {
  // A file flagged as neither 2005 nor 2008 takes the 2000 path.
  if (g_Is2005 || g_Is2008)
    ReadTableRecords2005(grid);
  else
    ReadTableRecords2000(grid);
}

// The result points into g_AllIndexes, so it must not be kept across a change to that list;
// ReadTableRecords2005 copies the entry for its walk.
const _SYSINDEXES* FindRowDataEntry(int64_t tableId) {
  // Only the in-row data unit holds the rows; a large-object unit may come first.
  for (const _SYSINDEXES& e : g_AllIndexes)
    if (static_cast<int64_t>(e.m_objectId) == tableId && IsHeapOrClustered(e) && e.m_firstIamPage > 0 &&
        e.m_allocUnitType == kInRowDataUnit)
      return &e;
  return nullptr;
}

void WalkTableDataPages(const _SYSINDEXES& entry, const std::function<bool(int64_t)>& visit) {
  ReadChainOf(entry);
  g_TablePages.RemoveAll();
  std::unordered_set<int64_t> seen;
  // insert reports true for a page's first appearance, so the chain 5, 7, 5, 9 becomes 5, 7, 9 in
  // its original order.
  for (int64_t p : g_ScanPageList)
    if (seen.insert(p).second) g_TablePages.AddTail(p);
  bool chainNamedAPage = false;
  for (int64_t p : g_TablePages) {
    if (p <= 0) continue;
    if (PageHeaderObjectId(p) != entry.m_allocUnitObjId) continue;
    // Set before the visit: one matching page is enough to rule out the fallback below, which
    // would otherwise visit the same pages again.
    chainNamedAPage = true;
    if (!visit(p)) return;
  }
  if (chainNamedAPage) return;
  // No page from the chain (its first IAM page is destroyed): the unit's pages that the analysis saw.
  for (int64_t p : ScannedDataPagesOfUnit(entry.m_allocUnitObjId, entry.m_allocUnitIndexId)) {
    if (p <= 0 || !PageHeaderIsUnits(p, entry)) continue;
    if (!visit(p)) return;
  }
}

void WalkTableDataPages2000(const _SYSINDEXES& entry, const std::function<void(int64_t)>& visit) {
  // Emptied even when the entry is then skipped, so no pages of an earlier walk remain in the
  // lists.
  g_IamPageList.RemoveAll();
  g_ScanPageList.RemoveAll();
  if (entry.m_firstIamPage == 0 || !IsHeapOrClustered(entry)) return;
  ReadChainOf(entry);
  for (int64_t p : g_ScanPageList)
    if (p > 0) visit(p);
}
