// Loading a table's records into the grid: the state the load shares with the decoders, and the page
// walk over the table's page chain.
#pragma once

#include <cstdint>
#include <functional>

#include "browser/GridSink.h"
#include "framework/List.h"
#include "framework/String.h"
#include "reader/Catalogue.h"

extern int64_t g_ShownTableId;                   // the table whose records are shown
extern CList<_SYSCOLUMNS> g_TableColumns;        // its columns, column-id order
extern CList<_SYSCOLUMNS> g_RowColumns;          // the columns of the table being decoded (2005/2008)
extern CList<_SYSINDEXES> g_SelectedTableIndexes;  // its g_TableIndexes entries (the 2000 walk)
extern CList<_SYSINDEXES> g_WorkIndexes;         // the heap or clustered entry the 2005/2008 walk follows
extern CList<int64_t> g_TablePages;              // the 2005/2008 chain without repeated pages
extern int32_t g_GridRowIndex;                   // the grid row of the record shown last; -1 before the first
extern int32_t g_RowsShown;                      // 2005/2008 records shown for the table
extern int32_t g_RowQuota;                       // the table's row count

// The table name of a tree caption: the caption cut before its last "(" ("Orders(120)" gives
// "Orders", "A(1)(7)" gives "A(1)"); a caption without "(" gives an empty name.
CString TableNameFromCaption(const CString& caption);

// The record worker's body without its window: sets up the grid's columns for the table of that object
// id and loads its rows (g_TableIndexes says whether the table has any). A table of the same name in
// another schema has its own columns and rows.
void ShowTableRecords(IGridSink& grid, int64_t tableId);
// The same for the first table whose tree caption starts with the name of caption (schema.name outside
// dbo); nothing when none does.
void ShowTableRecords(IGridSink& grid, const CString& caption);
// The page walk for the table g_ShownTableId. 2005/2008: from the table's heap or clustered
// in-row data unit, pages whose header names that unit, up to the row count. 2000: the IAM chain of
// each heap or clustered entry in g_SelectedTableIndexes, every page of it.
void ReadTableRecords(IGridSink& grid);

// The pieces of the walk, shared with the table data export and the tests.
// The first heap or clustered in-row data entry of the table in g_AllIndexes with a first IAM page, or
// null (2005/2008).
const _SYSINDEXES* FindRowDataEntry(int64_t tableId);
// 2005/2008: rebuilds g_TablePages from the entry's chain without repeated pages and calls visit(p)
// for each page p whose header object id is the entry's unit, until visit returns false. When the chain
// names no such page, the unit's pages that the analysis's scan saw are visited instead.
void WalkTableDataPages(const _SYSINDEXES& entry, const std::function<bool(int64_t)>& visit);
// 2000: calls visit(p) for each page of the entry's IAM chain, repeated pages included.
void WalkTableDataPages2000(const _SYSINDEXES& entry, const std::function<void(int64_t)>& visit);
