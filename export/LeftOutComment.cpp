/*
 * Builds the descriptions and the comment line that stand in a script for a statement that cannot
 * be written, leaving out name parts that are empty.
 */
#include "export/LeftOutComment.h"

#include "export/OutputLayout.h"
#include "export/SaveNotes.h"
#include "export/SqlText.h"

CString TableDescription(int64_t tableId, const CString& name) {
  if (name.IsEmpty()) return CString::Format("object id %lld", static_cast<long long>(tableId));
  return DelimitedObjectName(WithSchemaOf(tableId, name));
}

CString ConstraintDescription(const char* kind, const CString& name, const QualifiedName& tableName) {
  CString text(kind);
  if (!name.IsEmpty()) text += CString(" ") + DelimitedName(name);
  if (!tableName.IsEmpty()) text += CString(" on ") + DelimitedObjectName(tableName);
  return text;
}

bool WriteLeftOutComment(const CString& scriptPath, const CString& what, const CString& missing) {
  // Counted before the line is appended, so the count includes it even when the write fails.
  NoteStatementLeftOut();
  return AppendScriptLine(scriptPath, CString("-- Left out: ") + what + ": " + missing);
}
