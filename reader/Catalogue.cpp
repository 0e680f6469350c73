/*
 * Defines the process-wide lists that an analysis fills and the two functions that empty them. One
 * group holds the catalogue itself; the other holds the page numbers and joining rows needed only
 * while it is being read. Each function names its lists one by one, so a new list must be added to
 * the matching function or its old entries survive into the next file.
 */
#include "reader/Catalogue.h"

#include "reader/FileDamage.h"
#include "reader/ScannedDataPages.h"

CList<_SYSOBJECTS> g_AllObjects;
CList<_SYSOBJECTS> g_UserTables;
CList<_SYSCOLUMNS> g_AllColumns;
CList<_SYSINDEXES> g_AllIndexes;
CList<_SYSINDEXES> g_TableIndexes;
CList<_SysIndexKeys> g_IndexKeys;
CList<_SysConstraints> g_SysConstraints;
CList<_ModuleDependency> g_ModuleDependencies;
CList<_Check_Constraints> g_CheckConstraints;
CList<_Procedures> g_Procedures;
CList<_SchemaName> g_Schemas;

CList<uint16_t> g_SlotList;
CList<int64_t> g_IamPageList;
// Reused for one system table after another, so it must be emptied or overwritten before the next
// table's pages are listed.
CList<int64_t> g_ScanPageList;
CList<int32_t> g_NextPageChain;
CList<int64_t> g_RowsetPages;
CList<int64_t> g_AllocUnitPages;
CList<int64_t> g_IsColsPages;
CList<int64_t> g_ObjRefPages;
CList<int64_t> g_DependencyPages;
CList<int64_t> g_ObjValuePages;
// Rowsets and allocation units must stay filled until the index pages are parsed, since the index
// step joins them.
CList<_2008IndexIdentifier> g_Rowsets;
CList<_2008IndexPageNumbers> g_AllocUnits;

void ClearCatalogueLists() {
  g_AllObjects.RemoveAll();
  g_UserTables.RemoveAll();
  g_AllColumns.RemoveAll();
  g_AllIndexes.RemoveAll();
  g_TableIndexes.RemoveAll();
  g_IndexKeys.RemoveAll();
  g_SysConstraints.RemoveAll();
  g_ModuleDependencies.RemoveAll();
  g_CheckConstraints.RemoveAll();
  g_Procedures.RemoveAll();
  g_Schemas.RemoveAll();
  ClearScannedDataPages();  // they belong to the tables of the catalogue
  g_DataFileDamage = DataFileDamage();  // what the analysis of this catalogue found wrong with its file
}

// Leaves the catalogue lists untouched, so results already parsed survive.
void ClearReaderWorkLists() {
  g_SlotList.RemoveAll();
  g_IamPageList.RemoveAll();
  g_ScanPageList.RemoveAll();
  g_NextPageChain.RemoveAll();
  g_RowsetPages.RemoveAll();
  g_AllocUnitPages.RemoveAll();
  g_IsColsPages.RemoveAll();
  g_ObjRefPages.RemoveAll();
  g_DependencyPages.RemoveAll();
  g_ObjValuePages.RemoveAll();
  g_Rowsets.RemoveAll();
  g_AllocUnits.RemoveAll();
}
