// Column order and nullability: shared by the tree's column captions, the record grid and the table
// scripts. No state; each works only on what it is handed.
#pragma once

#include "framework/List.h"
#include "framework/String.h"
#include "reader/Catalogue.h"

// Orders columns in place, ascending by m_columnId (signed). Columns with equal ids keep the order in
// which they arrived. Record contents move; the list allocates nothing.
void SortColumnsByOrder(CList<_SYSCOLUMNS>& columns);

// The nullability text of column.m_status: "Null" for 0 and 2, "Not Null" for 1, 3 and 5, "Unknown"
// for every other status byte.
CString GetNullabilityText(_SYSCOLUMNS column);
