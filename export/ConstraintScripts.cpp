// Foreign-key and check-constraint statements.
#include <cstring>

#include "export/DefinitionBytes.h"
#include "export/KeyWorkLists.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "platform/CodePage.h"
#include "platform/File64.h"
#include "reader/Catalogue.h"

CList<_ParentList> g_ParentColumns;
CList<_ReferencedList> g_ReferencedColumns;

namespace {
CString NameOfObject(int64_t id) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == id) return o.m_name;
  return CString();
}

CString NameOfColumn(int64_t tableId, int16_t columnId) {
  for (const _SYSCOLUMNS& c : g_AllColumns)
    if (c.m_objectId == tableId && c.m_columnId == columnId) return c.m_name;
  return CString();
}

template <typename T>
CString JoinedColumnNames(const CList<T>& columns) {
  CString joined;
  for (size_t i = 0; i < columns.GetCount(); ++i) {
    if (i > 0) joined += u',';
    joined += DelimitedName(columns.GetAt(i).m_columnName);
  }
  return joined;
}
}  // namespace

void CSavingWriter::WriteForeignKeyScript(int64_t keyId, const CString& keyName, const CString& scriptPath) {
  g_ParentColumns.RemoveAll();
  g_ReferencedColumns.RemoveAll();
  CString tableName;
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == keyId) {
      tableName = NameOfObject(o.m_parentId);
      break;
    }
  for (const _SysConstraints& row : g_SysConstraints) {
    if (row.m_constraintId != keyId) continue;
    if (row.m_class == 28)
      g_ParentColumns.AddTail(_ParentList{NameOfObject(row.m_tableId), NameOfColumn(row.m_tableId, row.m_columnId)});
    else if (row.m_class == 29)
      g_ReferencedColumns.AddTail(
          _ReferencedList{NameOfObject(row.m_tableId), NameOfColumn(row.m_tableId, row.m_columnId)});
  }
  if (g_ParentColumns.IsEmpty() || g_ReferencedColumns.IsEmpty()) return;
  CString statement = CString("Alter table ") + DelimitedName(tableName) + " Add Constraint " +
                      DelimitedName(keyName) + " Foreign Key(" + JoinedColumnNames(g_ParentColumns) +
                      ") References " + DelimitedName(g_ReferencedColumns.GetHead().m_tableName) + "(" +
                      JoinedColumnNames(g_ReferencedColumns) + ")";
  AppendScriptLine(scriptPath, statement);
}

void CSavingWriter::WriteCheckConstraintScript(int64_t constraintId, int64_t tableId, const CString& name,
                                               const CString& scriptPath) {
  CString tableName = NameOfObject(tableId);
  int64_t offset = 0;
  int64_t length = 0;
  for (const _Check_Constraints& c : g_CheckConstraints)
    if (c.m_objectId == constraintId) {
      offset = c.m_textOffset;
      length = c.m_textLength;
      break;
    }
  CString text;
  if (length > 0) {
    try {
      std::string bytes = g_ReadDefinitionBytes(offset, length);
      text = AnsiToUnicode(bytes.data(), bytes.size());
    } catch (const CFileException&) {
      // The expression cannot be read back: the statement would be incomplete, so the script counts as lost.
      NoteSaveFailure(scriptPath);
    }
  }
  AppendScriptLine(scriptPath, CString("Alter Table ") + DelimitedName(tableName) + " Add Constraint " +
                                   DelimitedName(name) + " Check " + text);
}
