// The text of the key, index, foreign-key and check-constraint statements and the lines of a module
// text, shared by the scripts of a saving and the browser's definition preview. The two write the same
// statements with two differences, chosen by StatementStyle: the scripts write names as delimited
// identifiers and a unique key as " Unique(", the preview shows names as stored and " Unique Key(".
// Everything reads the catalogue lists only, except the text readers, which read the data file.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/String.h"
#include "reader/SchemaNames.h"

enum class StatementStyle {
  kScript,   // [name], " Unique("
  kPreview,  // name, " Unique Key("
};

// A name from the data file as the style writes it.
CString StatementName(const CString& name, StatementStyle style);
// An object's name with its schema: [schema].[name] (script) or schema.name (preview) outside dbo.
CString StatementName(const QualifiedName& name, StatementStyle style);

// What a key or index statement is built from, found as the key and index scripts find it: the table
// name with its schema (the first object with tableId; empty without one), the key type (the type of the first object
// named keyName; empty without one) and the first g_AllIndexes entry of the table named keyName (index
// id 0 and status 0 without one, so that no key columns are found).
struct KeyOrIndexTarget {
  QualifiedName tableName;
  CString keyType;
  int16_t indexId = 0;
  uint8_t status = 0;
};
KeyOrIndexTarget FindKeyOrIndexTarget(int64_t tableId, const CString& keyName);

// The statement forms of a key or an index.
enum class KeyForm { kNone, kPrimaryKey, kUniqueKey, kIndex };
// The form of the key type: "PK" primary key, "UQ" unique key; otherwise an index when the caller says
// the name stands for one, else none.
KeyForm KeyFormOf(const CString& keyType, bool isIndex);
// The statement up to the first key column: "Alter Table t Add Constraint k Primary Key(" (" Unique(" or
// " Unique Key(" for a unique key), or "Create Unique Index k On t(" (status byte 11) / "Create Index k
// On t(" for an index; empty for KeyForm::kNone.
CString KeyStatementHead(KeyForm form, const QualifiedName& tableName, const CString& keyName, uint8_t status,
                         StatementStyle style);

// The key columns of index indexId of table tableId. Empties g_WorkIndexKeys and fills it with the
// index's entries of g_IndexKeys, in that order (the key order). keyColumns: the names of the key
// columns found in g_AllColumns, joined with ",", each descending one followed by " DESC"; included
// (non-key) columns go to `included` for an index and are left out of keys. An entry whose column is not
// in g_AllColumns contributes nothing.
struct KeyColumnText {
  CString keyColumns;
  CString included;
};
KeyColumnText CollectKeyColumns(int64_t tableId, int16_t indexId, bool isIndex, StatementStyle style);
// head, the key columns and ")", then " Include(", the included columns and ")" when there are any.
CString KeyStatement(const CString& head, const KeyColumnText& columns);

// The columns of foreign key keyId: empties g_ParentColumns and g_ReferencedColumns and fills them from
// the key's g_SysConstraints rows (class 28 referencing, 29 referenced, in row order; a name not found is
// empty and kept). Returns the referencing table's name: the name of the object that is the parent of the
// key's object, with its schema; empty when either is missing. The tables of the lists carry theirs.
QualifiedName CollectForeignKeyColumns(int64_t keyId);
// "Alter table t Add Constraint k Foreign Key(a,b) References r(c,d)" from the two lists as
// CollectForeignKeyColumns left them; parentheses stay empty for an empty list, and r is empty when
// there is no referenced row.
CString ForeignKeyStatement(const QualifiedName& tableName, const CString& keyName, StatementStyle style);

// The stored expression of check constraint constraintId: the text at the first g_CheckConstraints
// entry of that id, read through g_ReadDefinitionBytes and converted from the ANSI code page; empty when
// there is no entry or its length is 0 or less. Raises CFileException when the file cannot be read.
CString CheckConstraintText(int64_t constraintId);
// "Alter Table t Add Constraint c Check " and the text unchanged.
CString CheckConstraintStatement(const QualifiedName& tableName, const CString& name, const CString& text,
                                 StatementStyle style);

// The name of the first object of g_AllObjects with that id; empty when there is none.
CString ObjectNameOf(int64_t objectId);
