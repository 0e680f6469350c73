// Foreign-key and check-constraint statements.
#include <cstring>

#include "export/KeyStatements.h"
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

void CSavingWriter::WriteForeignKeyScript(int64_t keyId, const CString& keyName, const CString& scriptPath) {
  CString tableName = CollectForeignKeyColumns(keyId);
  if (g_ParentColumns.IsEmpty() || g_ReferencedColumns.IsEmpty()) return;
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
  AppendScriptLine(scriptPath, CheckConstraintStatement(ObjectNameOf(tableId), name, text, StatementStyle::kScript));
}
