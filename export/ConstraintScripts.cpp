// Foreign-key and check-constraint statements.
#include <cstring>

#include "export/KeyStatements.h"
#include "export/KeyWorkLists.h"
#include "export/LeftOutComment.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "platform/CodePage.h"
#include "platform/File64.h"
#include "reader/Catalogue.h"

CList<_ParentList> g_ParentColumns;
CList<_ReferencedList> g_ReferencedColumns;

void CSavingWriter::WriteForeignKeyScript(int64_t keyId, const CString& keyName, const CString& scriptPath) {
  CString tableName = CollectForeignKeyColumns(keyId);
  if (g_ParentColumns.IsEmpty() || g_ReferencedColumns.IsEmpty()) return;
  CString missing;
  for (const _ParentList& c : g_ParentColumns)
    if (c.m_columnName.IsEmpty()) missing = CString("no referencing column name");
  for (const _ReferencedList& c : g_ReferencedColumns)
    if (c.m_columnName.IsEmpty()) missing = CString("no referenced column name");
  if (g_ReferencedColumns.GetHead().m_tableName.IsEmpty()) missing = CString("no referenced table name");
  if (keyName.IsEmpty()) missing = CString("no key name");
  if (tableName.IsEmpty()) missing = CString("no table name");
  if (!missing.IsEmpty()) {
    WriteLeftOutComment(scriptPath, ConstraintDescription("foreign key", keyName, tableName), missing);
    return;
  }
  AppendScriptLine(scriptPath, ForeignKeyStatement(tableName, keyName, StatementStyle::kScript));
}

void CSavingWriter::WriteCheckConstraintScript(int64_t constraintId, int64_t tableId, const CString& name,
                                               const CString& scriptPath) {
  CString text;
  try {
    text = CheckConstraintText(constraintId);
  } catch (const CFileException&) {
    // The expression cannot be read back: the statement would be incomplete, so the script counts as lost.
    NoteSaveFailure(scriptPath);
  }
  CString tableName = ObjectNameOf(tableId);
  if (tableName.IsEmpty() || name.IsEmpty()) {
    WriteLeftOutComment(scriptPath, ConstraintDescription("check constraint", name, tableName),
                        CString(tableName.IsEmpty() ? "no table name" : "no constraint name"));
    return;
  }
  // The stored expression goes on the statement's one line.
  AppendScriptLine(scriptPath,
                   CheckConstraintStatement(tableName, name, SingleLineExpression(text), StatementStyle::kScript));
}
