/*
 * Finds the parts of key, index, foreign-key and check-constraint statements by linear searches of
 * the catalogue lists and joins them into SQL text. A key or index goes from FindKeyOrIndexTarget
 * through KeyFormOf and KeyStatementHead to CollectKeyColumns, and KeyStatement closes the text. A
 * foreign key passes its columns through two shared lists, so CollectForeignKeyColumns has to run
 * for the same key just before ForeignKeyStatement. StatementName applies the chosen style to
 * names throughout.
 */
#include "export/KeyStatements.h"

#include "export/DefinitionBytes.h"
#include "export/KeyWorkLists.h"
#include "export/SqlText.h"
#include "platform/CodePage.h"
#include "reader/Catalogue.h"

namespace {
// found tells a column that is missing from one whose stored name is empty; both return an empty
// string.
CString ColumnNameOf(int64_t tableId, int16_t columnId, bool* found) {
  for (const _SYSCOLUMNS& c : g_AllColumns)
    if (c.m_objectId == tableId && c.m_columnId == columnId) {
      *found = true;
      return c.m_name;
    }
  *found = false;
  return CString();
}

template <typename T>
CString JoinedColumnNames(const CList<T>& columns, StatementStyle style) {
  CString joined;
  // A flag rather than a test for empty text, so an empty first name still gets its comma: "" and
  // "b" give ",b" in the preview, and positions stay visible.
  bool first = true;
  for (const T& c : columns) {
    if (!first) joined += u',';
    first = false;
    joined += StatementName(c.m_columnName, style);
  }
  return joined;
}
}  // namespace

CString StatementName(const CString& name, StatementStyle style) {
  return style == StatementStyle::kScript ? DelimitedName(name) : name;
}

CString StatementName(const QualifiedName& name, StatementStyle style) {
  return style == StatementStyle::kScript ? DelimitedObjectName(name) : ShownName(name);
}

CString ObjectNameOf(int64_t objectId) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == objectId) return o.m_name;
  return CString();
}

KeyOrIndexTarget FindKeyOrIndexTarget(int64_t tableId, const CString& keyName) {
  KeyOrIndexTarget target;
  target.tableName = QualifiedNameOfId(tableId);
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_name == keyName) {
      target.keyType = o.m_type;
      break;
    }
  for (const _SYSINDEXES& entry : g_AllIndexes)
    if (static_cast<int64_t>(entry.m_objectId) == tableId && entry.m_name == keyName) {
      target.indexId = entry.m_indexId;
      target.status = entry.m_status;
      break;
    }
  return target;
}

// The type is tested before isIndex, so a PK or UQ type wins even for an index. An index sharing
// its name with some other object, such as a table, still gets the index form.
KeyForm KeyFormOf(const CString& keyType, bool isIndex) {
  if (keyType == "PK") return KeyForm::kPrimaryKey;
  if (keyType == "UQ") return KeyForm::kUniqueKey;
  return isIndex ? KeyForm::kIndex : KeyForm::kNone;
}

CString KeyStatementHead(KeyForm form, const QualifiedName& tableName, const CString& keyName, uint8_t status,
                         StatementStyle style) {
  CString table = StatementName(tableName, style);
  CString key = StatementName(keyName, style);
  switch (form) {
    case KeyForm::kPrimaryKey:
      return "Alter Table " + table + " Add Constraint " + key + " Primary Key(";
    case KeyForm::kUniqueKey:
      return "Alter Table " + table + " Add Constraint " + key +
             (style == StatementStyle::kScript ? " Unique(" : " Unique Key(");
    case KeyForm::kIndex:
      return CString(status == 11 ? "Create Unique Index " : "Create Index ") + key + " On " + table + "(";
    case KeyForm::kNone:
      break;
  }
  return CString();
}

// For an index on t with entries a, b descending and c included, the script style gives keyColumns
// "[a],[b] DESC" and included "[c]"; KeyStatement then ends the text with "([a],[b] DESC)
// Include([c])".
KeyColumnText CollectKeyColumns(int64_t tableId, int16_t indexId, bool isIndex, StatementStyle style) {
  g_WorkIndexKeys.RemoveAll();
  for (const _SysIndexKeys& key : g_IndexKeys)
    if (static_cast<int64_t>(key.m_objectId) == tableId && key.m_indexId == indexId) g_WorkIndexKeys.AddTail(key);

  // Included columns are no key columns: an index lists them after its keys as Include(...).
  KeyColumnText text;
  for (const _SysIndexKeys& key : g_WorkIndexKeys) {
    bool found = false;
    CString name = ColumnNameOf(tableId, key.m_columnId, &found);
    // Skipped before the comma is added, so an unknown column leaves no gap in the list.
    if (!found) continue;
    if (key.m_included && !isIndex) continue;
    CString& list = key.m_included ? text.included : text.keyColumns;
    if (!list.IsEmpty()) list += u',';
    list += StatementName(name, style);
    // Added after StatementName, so that DESC stays outside the brackets.
    if (!key.m_included && key.m_descending) list += " DESC";
  }
  return text;
}

CString KeyStatement(const CString& head, const KeyColumnText& columns) {
  CString statement = head + columns.keyColumns + ")";
  if (!columns.included.IsEmpty()) statement += CString(" Include(") + columns.included + ")";
  return statement;
}

QualifiedName CollectForeignKeyColumns(int64_t keyId) {
  // Both lists are emptied even when the key turns out to have no rows, so columns of the previous
  // key cannot slip into this statement.
  g_ParentColumns.RemoveAll();
  g_ReferencedColumns.RemoveAll();
  QualifiedName tableName;
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == keyId) {
      tableName = QualifiedNameOfId(o.m_parentId);
      break;
    }
  // Set by the lookups below but not tested: a column that is not found keeps its place with an
  // empty name, so the later pairs of referencing and referenced columns still line up.
  bool found = false;
  for (const _SysConstraints& row : g_SysConstraints) {
    if (static_cast<int64_t>(row.m_constraintId) != keyId) continue;
    if (row.m_class == 28)
      g_ParentColumns.AddTail(
          _ParentList{QualifiedNameOfId(row.m_tableId), ColumnNameOf(row.m_tableId, row.m_columnId, &found)});
    else if (row.m_class == 29)
      g_ReferencedColumns.AddTail(
          _ReferencedList{QualifiedNameOfId(row.m_tableId), ColumnNameOf(row.m_tableId, row.m_columnId, &found)});
  }
  return tableName;
}

CString ForeignKeyStatement(const QualifiedName& tableName, const CString& keyName, StatementStyle style) {
  // A foreign key references one table, so the first referenced row names it for all.
  QualifiedName referenced = g_ReferencedColumns.IsEmpty() ? QualifiedName() : g_ReferencedColumns.GetHead().m_tableName;
  return "Alter table " + StatementName(tableName, style) + " Add Constraint " + StatementName(keyName, style) +
         " Foreign Key(" + JoinedColumnNames(g_ParentColumns, style) + ") References " +
         StatementName(referenced, style) + "(" + JoinedColumnNames(g_ReferencedColumns, style) + ")";
}

CString CheckConstraintText(int64_t constraintId) {
  for (const _Check_Constraints& c : g_CheckConstraints)
    if (static_cast<int64_t>(c.m_objectId) == constraintId) {
      // Tested before reading, so a zero or negative length never reaches the file reader.
      if (c.m_textLength <= 0) return CString();
      std::string bytes = g_ReadDefinitionBytes(c.m_textOffset, c.m_textLength);
      return AnsiToUnicode(bytes.data(), bytes.size());
    }
  return CString();
}

// Adds no parentheses around text, so the expression has to bring its own; an empty text leaves
// the statement ending in "Check ".
CString CheckConstraintStatement(const QualifiedName& tableName, const CString& name, const CString& text,
                                 StatementStyle style) {
  return "Alter Table " + StatementName(tableName, style) + " Add Constraint " + StatementName(name, style) +
         " Check " + text;
}
