// The analysis driver: finds each system table's pages and hands them to the parsers in the order their
// dependencies need (objects, user tables, columns, rowsets and allocation units, indexes, keys,
// references, texts), with the progress display running meanwhile.
#include <cstring>
#include <vector>

#include "framework/WorkerControl.h"
#include "platform/File64.h"
#include "platform/Pause.h"
#include "reader/AnalysisSteps.h"
#include "reader/Bytes.h"
#include "reader/ColumnLayout.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"

namespace {
constexpr int64_t kSysObjectsIam2000 = 10;
constexpr int64_t kSysColumnsIam2000 = 26;
constexpr int64_t kSysIndexesIam2000 = 13;

const char kAnalysisFileErrorText[] =
    "The data file could not be read to its end (system error %ld); the catalogue may be incomplete.";

// One system table a full-file scan looks for. Its own data pages are type-1 pages whose header names
// the table's object id and its base index; user pages and the table's IAM and index pages can carry the
// same object id and are not taken.
struct ScanTarget {
  int32_t objectId;
  uint16_t baseIndexId;
  CList<int64_t>* pages;
};

void ScanFileForPages(const std::vector<ScanTarget>& targets) {
  uint8_t buffer[kPageSize];
  for (uint64_t offset = 0; offset <= g_DbFileSize; offset += kPageSize) {
    WorkerSafePoint();  // between two pages: an analysis may be held or ended here
    std::memset(buffer, 0, sizeof buffer);
    g_MdfFile.ReadAt(offset, buffer, kPageSize);
    if (buffer[kHeaderPageType] != 1) continue;
    int32_t objectId = ReadI32(buffer + kHeaderObjectId);
    uint16_t indexId = ReadU16(buffer + kHeaderIndexId);
    for (const ScanTarget& t : targets)
      if (t.objectId == objectId && t.baseIndexId == indexId) {
        t.pages->AddTail(static_cast<int64_t>(offset / kPageSize));
        break;
      }
  }
}

// 2000 files: a system table's pages from its fixed first IAM page.
void ListPagesFromIam(int64_t iamPage) {
  CMdf_Repair::ReadIamPageList(iamPage);
  CMdf_Repair::ExpandExtentPages();
}

void EmptyPageLists() {
  g_IamPageList.RemoveAll();
  g_ScanPageList.RemoveAll();
}

void EmptyScanWorkLists() {
  g_ScanPageList.RemoveAll();
  g_RowsetPages.RemoveAll();
  g_AllocUnitPages.RemoveAll();
  g_IsColsPages.RemoveAll();
  g_ObjRefPages.RemoveAll();
  g_ObjValuePages.RemoveAll();
  g_Rowsets.RemoveAll();
  g_AllocUnits.RemoveAll();
}

void ParseCatalogue() {
  const bool is2000 = g_Is2000 != 0;

  CMdf_Repair::ReadDatabaseName();
  EmptyPageLists();
  g_UserTables.RemoveAll();
  g_AllObjects.RemoveAll();

  // Objects, then the user tables among them.
  if (is2000) ListPagesFromIam(kSysObjectsIam2000);
  else ScanFileForPages({{34, 1, &g_ScanPageList}});
  for (int64_t page : g_ScanPageList) {
    WorkerSafePoint();
    CMdf_Repair::ParseSysObjectsPage(page);
  }
  for (const _SYSOBJECTS& object : g_AllObjects) CMdf_Repair::CollectUserTable(object);

  // Columns of the user tables.
  EmptyPageLists();
  if (is2000) ListPagesFromIam(kSysColumnsIam2000);
  else ScanFileForPages({{41, 1, &g_ScanPageList}});
  for (int64_t page : g_ScanPageList) {
    WorkerSafePoint();
    CMdf_Repair::ParseSysColumnsPage(page);
  }

  // Indexes; for 2005/2008 the rowsets and allocation units they join first, and the pages of the last
  // three tables found in the same scan.
  EmptyPageLists();
  if (is2000) {
    ListPagesFromIam(kSysIndexesIam2000);
    for (int64_t page : g_ScanPageList) {
    WorkerSafePoint();
    CMdf_Repair::ParseSysIndexesPage(page);
  }
    SpreadRowCounts2000();
  } else {
    ScanFileForPages({{54, 1, &g_ScanPageList},
                      {5, 0, &g_RowsetPages},
                      {7, 0, &g_AllocUnitPages},
                      {55, 1, &g_IsColsPages},
                      {74, 1, &g_ObjRefPages},
                      {60, 1, &g_ObjValuePages}});
    for (int64_t page : g_RowsetPages) {
    WorkerSafePoint();
    CMdf_Repair::ParseSysRowsetsPage(page);
  }
    for (int64_t page : g_AllocUnitPages) {
    WorkerSafePoint();
    CMdf_Repair::ParseSysAllocUnitsPage(page);
  }
    for (int64_t page : g_ScanPageList) {
    WorkerSafePoint();
    CMdf_Repair::ParseSysIndexesPage(page);
  }
  }
  for (const _SYSOBJECTS& table : g_UserTables) CMdf_Repair::CollectTableIndex(table);

  // The page lists live only until their pages are parsed.
  EmptyPageLists();
  g_RowsetPages.RemoveAll();
  g_AllocUnitPages.RemoveAll();
  g_Rowsets.RemoveAll();
  g_AllocUnits.RemoveAll();

  // Key columns, foreign-key references, definition texts (2005/2008; the lists are empty for 2000).
  for (int64_t page : g_IsColsPages) {
    WorkerSafePoint();
    CMdf_Repair::ParseSysIsColsPage(page);
  }
  g_IsColsPages.RemoveAll();
  for (int64_t page : g_ObjRefPages) {
    WorkerSafePoint();
    CMdf_Repair::ParseObjectRefsPage(page);
  }
  g_ObjRefPages.RemoveAll();
  for (int64_t page : g_ObjValuePages) {
    WorkerSafePoint();
    CMdf_Repair::ParseSysObjValuesPage(page);
  }
  g_ObjValuePages.RemoveAll();

  ReadColumnLayouts();
}
}  // namespace

void CMdf_Repair::AnalyseDatabase() {
  IProgressSink& host = Host();
  host.ShowProgress(true);
  host.SetProgressPos(0);
  host.StartProgressTimer();
  g_ProgressAnimate = 1;
  g_AnalysisDone = 0;

  bool failed = false;
  long osError = 0;
  try {
    ParseCatalogue();
  } catch (const CFileException& e) {
    // A read failed part-way: keep what was parsed, drop the half-used work lists, and end the analysis
    // the ordinary way so the display and the flags are left as after any analysis.
    failed = true;
    osError = e.m_lOsError;
    EmptyPageLists();
    EmptyScanWorkLists();
  }

  host.StopProgressTimer();
  PauseAtSafePoints(1000);  // Stop and Exit answer here as at any other moment
  host.SetProgressPos(100);
  PauseAtSafePoints(3000);
  host.ShowProgress(false);
  g_ProgressPos = 0;
  g_AnalysisDone = 1;
  g_ProgressAnimate = 0;
  g_AnalysisRunning = 0;
  if (failed) host.ShowMessage(CString::Format(kAnalysisFileErrorText, osError));
}
