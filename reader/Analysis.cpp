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
#include "reader/CatalogueScan.h"
#include "reader/ColumnLayout.h"
#include "reader/FileDamage.h"
#include "reader/ListLookup.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "reader/ScannedDataPages.h"

namespace {
constexpr int64_t kSysObjectsIam2000 = 10;
constexpr int64_t kSysColumnsIam2000 = 26;
constexpr int64_t kSysIndexesIam2000 = 13;

const char kAnalysisFileErrorText[] =
    "The data file could not be read to its end (system error %ld); the catalogue may be incomplete.";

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
  g_DependencyPages.RemoveAll();
  g_ObjValuePages.RemoveAll();
  g_Rowsets.RemoveAll();
  g_AllocUnits.RemoveAll();
}

void ParsePages(const CList<int64_t>& pages, void (*parse)(int64_t)) {
  for (int64_t page : pages) {
    WorkerSafePoint();
    parse(page);
  }
}

// The parsers' lookups are of no use once the catalogue is read, however the analysis ends.
struct LookupsFreedAtEnd {
  ~LookupsFreedAtEnd() { ListLookupBase::ForgetAll(); }
};

void ParseCatalogue() {
  const bool is2000 = g_Is2000 != 0;
  LookupsFreedAtEnd freeLookups;

  CMdf_Repair::ReadDatabaseName();
  EmptyPageLists();
  g_UserTables.RemoveAll();
  g_AllObjects.RemoveAll();
  g_Schemas.RemoveAll();
  ClearScannedDataPages();

  // 2005/2008: one scan of the whole file finds the pages of every system table read below, and the
  // column-layout tables, before the first is parsed; the parsing order stays that of the dependencies.
  CList<int64_t> objectPages, columnPages, indexPages, schemaPages;
  ColumnLayoutReader layouts;
  if (!is2000)
    ScanFileForCatalogue({{34, 1, &objectPages},
                          {41, 1, &columnPages},
                          {54, 1, &indexPages},
                          {5, 0, &g_RowsetPages},
                          {7, 0, &g_AllocUnitPages},
                          {55, 1, &g_IsColsPages},
                          {74, 1, &g_ObjRefPages},
                          {75, 1, &g_DependencyPages},
                          {60, 1, &g_ObjValuePages},
                          {64, 1, &schemaPages}},
                         &layouts);

  // Schema names, objects, then the user tables among them.
  ParsePages(schemaPages, CMdf_Repair::ParseSchemaNamesPage);
  if (is2000) ListPagesFromIam(kSysObjectsIam2000);
  else g_ScanPageList = objectPages;
  ParsePages(g_ScanPageList, CMdf_Repair::ParseSysObjectsPage);
  for (const _SYSOBJECTS& object : g_AllObjects) CMdf_Repair::CollectUserTable(object);

  // Columns of the user tables.
  EmptyPageLists();
  if (is2000) ListPagesFromIam(kSysColumnsIam2000);
  else g_ScanPageList = columnPages;
  ParsePages(g_ScanPageList, CMdf_Repair::ParseSysColumnsPage);

  // Indexes; for 2005/2008 the rowsets and allocation units they join first.
  EmptyPageLists();
  if (is2000) {
    ListPagesFromIam(kSysIndexesIam2000);
    ParsePages(g_ScanPageList, CMdf_Repair::ParseSysIndexesPage);
    SpreadRowCounts2000();
  } else {
    g_ScanPageList = indexPages;
    ParsePages(g_RowsetPages, CMdf_Repair::ParseSysRowsetsPage);
    ParsePages(g_AllocUnitPages, CMdf_Repair::ParseSysAllocUnitsPage);
    ParsePages(g_ScanPageList, CMdf_Repair::ParseSysIndexesPage);
    KeepScannedPagesOfTableEntries();
  }
  for (const _SYSOBJECTS& table : g_UserTables) CMdf_Repair::CollectTableIndex(table);

  // The page lists live only until their pages are parsed.
  EmptyPageLists();
  g_RowsetPages.RemoveAll();
  g_AllocUnitPages.RemoveAll();
  g_Rowsets.RemoveAll();
  g_AllocUnits.RemoveAll();

  // Key columns, foreign-key references, module dependencies, definition texts (2005/2008; the lists
  // are empty for 2000).
  ParsePages(g_IsColsPages, CMdf_Repair::ParseSysIsColsPage);
  g_IsColsPages.RemoveAll();
  ParsePages(g_ObjRefPages, CMdf_Repair::ParseObjectRefsPage);
  g_ObjRefPages.RemoveAll();
  g_ModuleDependencies.RemoveAll();
  ParsePages(g_DependencyPages, CMdf_Repair::ParseDependencyRefsPage);
  g_DependencyPages.RemoveAll();
  ParsePages(g_ObjValuePages, CMdf_Repair::ParseSysObjValuesPage);
  g_ObjValuePages.RemoveAll();

  layouts.Apply();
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
  AssessDataFileDamage(failed);

  host.StopProgressTimer();
  PauseAtSafePoints(1000);  // Stop and Exit answer here as at any other moment
  host.SetProgressPos(100);
  PauseAtSafePoints(3000);
  host.ShowProgress(false);
  g_ProgressPos = 0;
  g_AnalysisDone = 1;
  g_ProgressAnimate = 0;
  g_AnalysisRunning = 0;
  CString told;
  if (failed) told = CString::Format(kAnalysisFileErrorText, osError);
  else if (g_DataFileDamage.Any()) told = DataFileDamageMessage();
  if (const int withoutLayout = TablesReadWithoutStoredLayout()) {
    if (!told.IsEmpty()) told += u' ';
    told += CString::Format(kReadWithoutLayoutClause, withoutLayout) + u'.';
  }
  if (!told.IsEmpty()) host.ShowMessage(told);
}
