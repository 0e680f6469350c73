// The table data export: one Insert statement per live record of a table's data pages.
#include <unordered_set>

#include "export/KeyWorkLists.h"
#include "export/SaveFailures.h"
#include "export/SavingWriter.h"
#include "platform/File64.h"
#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"

// The pages of the table being exported (or shown), each once, in first-seen order.
CList<int64_t> g_TablePages;

void CSavingWriter::SaveTableData(const CString& path, int32_t tableId, const CString& tableName) {
  if (!g_Is2005 && !g_Is2008) return;
  m_progress.ShowPath(path);
  g_WorkIndexes.RemoveAll();
  for (const _SYSINDEXES& entry : g_AllIndexes)
    if (entry.m_objectId == tableId && (entry.m_indexId == 0 || entry.m_indexId == 1) && entry.m_firstIamPage > 0) {
      g_WorkIndexes.AddTail(entry);
      break;
    }
  if (g_WorkIndexes.IsEmpty()) return;
  const _SYSINDEXES entry = g_WorkIndexes.GetHead();
  try {
    g_IamPageList.RemoveAll();
    g_ScanPageList.RemoveAll();
    CMdf_Repair::ReadIamPageList(static_cast<int64_t>(entry.m_firstIamPage));
    CMdf_Repair::ExpandExtentPages();
    g_TablePages.RemoveAll();
    std::unordered_set<int64_t> seen;
    for (int64_t p : g_ScanPageList)
      if (seen.insert(p).second) g_TablePages.AddTail(p);
    for (int64_t p : g_TablePages) {
      if (p <= 0) continue;
      uint8_t header[512] = {};
      g_MdfFile.ReadAt(static_cast<uint64_t>(p) * kPageSize, header, sizeof header);
      if (ReadI32(header + kHeaderObjectId) != entry.m_allocUnitObjId) continue;
      if (WriteTableRowsAsInserts(path, p, tableId, tableName) == 2) {
        g_RowsExpected = 0;
        g_RowsWritten = 0;
        return;
      }
    }
  } catch (const CFileException&) {
    // A page that cannot be read ends this table's rows; the script is incomplete.
    NoteSaveFailure(path);
  }
}
