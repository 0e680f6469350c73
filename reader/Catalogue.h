// The catalogue records rebuilt from the system tables, and the process-wide lists that hold them.
// Records are plain values copied into and out of the lists; text fields are UTF-16.
#pragma once

#include <cstdint>

#include "framework/List.h"
#include "framework/String.h"

// One catalogue object: table, view, module, key, constraint or system object.
struct _SYSOBJECTS {
  CString m_name;
  int64_t m_objectId = 0;
  int64_t m_parentId = 0;  // the owning object (the table of a key, constraint or trigger)
  CString m_type;          // two characters, blank-padded: "U ", "P ", "PK", ...
  int32_t m_schemaId = 0;  // 2005/2008: the schema the object belongs to (1 is dbo); 0 for 2000 files
};

// One schema of a 2005/2008 file: a class-50 row of the class-object system table.
struct _SchemaName {
  int32_t m_schemaId = 0;
  CString m_name;
};

// One column of a user table.
struct _SYSCOLUMNS {
  CString m_name;
  int64_t m_objectId = 0;
  uint8_t m_typeId = 0;
  int32_t m_userTypeId = 0;   // 2005/2008: the user type id; for type 240 it tells which CLR type
  int16_t m_length = 0;       // declared length in bytes; -1 is "max"
  int16_t m_columnId = 0;     // 1-based
  int16_t m_fixedOffset = 0;  // 2000: offset in the fixed part, negative for a variable column; else 0
  uint8_t m_precision = 0;
  uint8_t m_scale = 0;
  uint8_t m_status = 0;
  bool m_isIdentity = false;
  // Where the record really keeps the column: 2005/2008 from the column-layout tables (ColumnLayout.h);
  // 2000 keeps only m_bitPosition, from syscolumns.
  int16_t m_leafOffset = 0;    // > 0: byte offset in the fixed part; < 0: -n for variable column n; 0 unknown
  int16_t m_nullBit = 0;       // 1-based null bit number; 0 unknown
  uint8_t m_bitPosition = 0;   // bit columns: bit inside the shared byte
  bool m_hasLayout = false;    // the three fields above were read from the file
};

// One index, heap or allocation-unit entry of a table.
struct _SYSINDEXES {
  int32_t m_objectId = 0;
  int32_t m_firstPage = 0;
  int16_t m_firstPageFile = 0;
  int16_t m_indexId = 0;   // 0 heap, 1 clustered, > 1 other index or statistics
  int16_t m_indexId2 = 0;  // a second copy; nothing reads it
  int32_t m_firstIamPage = 0;
  int16_t m_firstIamFile = 0;
  CString m_name;
  int32_t m_allocUnitObjId = 0;  // 2005/2008: the object id carried in the unit's page headers
  uint8_t m_status = 0;          // 2005/2008: low byte of the index status; 11 marks a unique index
  int32_t m_rowCount = 0;        // the table's row count, the same in every entry of the table
  uint8_t m_allocUnitType = 0;   // 2005/2008: 1 in-row data, 2 large objects, 3 row overflow
  uint16_t m_allocUnitIndexId = 0;  // 2005/2008: bytes 6..7 of the unit id, the index id in its page headers
};

// One key column of an index, in key order.
struct _SysIndexKeys {
  int32_t m_objectId = 0;
  int16_t m_columnId = 0;
  int16_t m_indexId = 0;
  bool m_descending = false;  // status 0x04
  bool m_included = false;    // status 0x10: an included, non-key column
};

// One column reference of a foreign key.
struct _SysConstraints {
  uint8_t m_class = 0;  // 28 referencing column, 29 referenced column
  int32_t m_constraintId = 0;
  int32_t m_tableId = 0;
  int16_t m_columnId = 0;
};

// One dependency row of a module: the object it was bound to when it was created (a table, a view, a
// function). The rows of one pair of objects (one per column used) are kept once.
struct _ModuleDependency {
  int32_t m_objectId = 0;
  int32_t m_referencedId = 0;
};

// Where a check constraint's definition text lies in the file.
struct _Check_Constraints {
  int32_t m_objectId = 0;
  int64_t m_textOffset = 0;
  int16_t m_textLength = 0;
};

// Where a module's definition text lies: the stored value at m_textOffset, the text 6 bytes further.
struct _Procedures {
  int32_t m_objectId = 0;
  int64_t m_textOffset = 0;
  int32_t m_textLength = 0;
};

#pragma pack(push, 1)
// One sysrowsets row (kept only during the index step of an analysis).
struct _2008IndexIdentifier {
  uint32_t m_rowsetIdLow = 0;   // bytes 2..5 of the rowset id
  uint16_t m_rowsetIdHigh = 0;  // bytes 6..7
  int32_t m_objectId = 0;
  int32_t m_rowCount = 0;       // of this rowset alone (one partition of one index)
  int64_t m_rowsetId = 0;       // the whole rowset id, as sysidxstats names it
  int32_t m_indexId = 0;        // the index the rowset stores: 0 heap, 1 clustered, > 1 another index
};

// One sysallocunits row (kept only during the index step of an analysis).
struct _2008IndexPageNumbers {
  uint32_t m_ownerIdLow = 0;
  uint16_t m_ownerIdHigh = 0;
  int32_t m_allocUnitObjId = 0;
  int32_t m_firstPage = 0;
  int16_t m_firstPageFile = 0;
  int32_t m_firstIamPage = 0;
  int16_t m_firstIamFile = 0;
  uint8_t m_type = 0;  // 1 in-row data, 2 large objects, 3 row overflow
  uint16_t m_allocUnitIndexId = 0;  // bytes 6..7 of the allocation-unit id
};
#pragma pack(pop)

// The catalogue lists: filled by an analysis, read by the browser and the export.
extern CList<_SYSOBJECTS> g_AllObjects;
extern CList<_SYSOBJECTS> g_UserTables;
extern CList<_SYSCOLUMNS> g_AllColumns;
extern CList<_SYSINDEXES> g_AllIndexes;
extern CList<_SYSINDEXES> g_TableIndexes;
extern CList<_SysIndexKeys> g_IndexKeys;
extern CList<_SysConstraints> g_SysConstraints;
extern CList<_ModuleDependency> g_ModuleDependencies;
extern CList<_Check_Constraints> g_CheckConstraints;
extern CList<_Procedures> g_Procedures;
extern CList<_SchemaName> g_Schemas;

// The reader's work lists.
extern CList<uint16_t> g_SlotList;
extern CList<int64_t> g_IamPageList;
extern CList<int64_t> g_ScanPageList;
extern CList<int32_t> g_NextPageChain;
extern CList<int64_t> g_RowsetPages;
extern CList<int64_t> g_AllocUnitPages;
extern CList<int64_t> g_IsColsPages;
extern CList<int64_t> g_ObjRefPages;
extern CList<int64_t> g_DependencyPages;
extern CList<int64_t> g_ObjValuePages;
extern CList<_2008IndexIdentifier> g_Rowsets;
extern CList<_2008IndexPageNumbers> g_AllocUnits;

// Empties all ten catalogue lists (Open and a confirmed Stop).
void ClearCatalogueLists();
// Empties the reader's work lists (Open and a confirmed Stop).
void ClearReaderWorkLists();
