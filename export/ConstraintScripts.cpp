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
#include "reader/MdfRepair.h"

CList<_ParentList> g_ParentColumns;
CList<_ReferencedList> g_ReferencedColumns;

void CSavingWriter::WriteForeignKeyScript(int64_t keyId, const CString& keyName, const CString& scriptPath) {
  QualifiedName tableName = CollectForeignKeyColumns(keyId);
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
  const char* missing = "its definition text was not found in the data file";
  try {
    text = CheckConstraintText(constraintId);
  } catch (const CFileException&) {
    // The expression cannot be read back: the statement would be incomplete, so the script counts as lost.
    NoteSaveFailure(scriptPath);
    missing = "its definition text could not be read from the data file";
  }
  const QualifiedName tableName = QualifiedNameOfId(tableId);
  if (tableName.IsEmpty() || name.IsEmpty()) {
    WriteLeftOutComment(scriptPath, ConstraintDescription("check constraint", name, tableName),
                        CString(tableName.IsEmpty() ? "no table name" : "no constraint name"));
    return;
  }
  if (text.IsEmpty()) {
    // "Check " with nothing after it would make the server refuse the whole script.
    if (!g_Is2000) NoteShortfall(SaveShortfall::kChecksLeftOut);  // a 2000 file's are told once
    AppendScriptLine(scriptPath, CheckLeftOutComment(tableName, name, missing));
    return;
  }
  // The stored expression goes on the statement's one line.
  AppendScriptLine(scriptPath,
                   CheckConstraintStatement(tableName, name, SingleLineExpression(text), StatementStyle::kScript));
}

CString CheckLeftOutComment(const QualifiedName& tableName, const CString& name, const char* reason) {
  // A line break in a name would end the comment and turn the rest into a statement.
  auto oneLine = [](const CString& text) {
    std::u16string s = text.str();
    for (char16_t& c : s)
      if (c == u'\r' || c == u'\n') c = u' ';
    return CString(std::move(s));
  };
  return CString("-- Check constraint ") + oneLine(DelimitedName(name)) + " on " + oneLine(DelimitedObjectName(tableName)) +
         " left out: " + reason;
}
