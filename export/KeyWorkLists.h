// Work lists of the key, index and foreign-key statements, shared with the browser's key previews
// (only one of the two runs at a time: the saving dialog is modal).
#pragma once

#include "framework/List.h"
#include "framework/String.h"
#include "browser/RecordLoading.h"  // g_WorkIndexes, g_TableColumns, g_TablePages
#include "reader/Catalogue.h"
#include "reader/SchemaNames.h"

// One referencing column of a foreign key.
struct _ParentList {
  QualifiedName m_tableName;
  CString m_columnName;
};
// One referenced column of a foreign key.
struct _ReferencedList {
  QualifiedName m_tableName;
  CString m_columnName;
};

extern CList<_SysIndexKeys> g_WorkIndexKeys;   // the key columns of the key or index being written
extern CList<_ParentList> g_ParentColumns;     // the foreign key being written: referencing side
extern CList<_ReferencedList> g_ReferencedColumns;  // and referenced side, in reference-row order
