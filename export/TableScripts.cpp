// The table scripts: for every table to save, its create and data scripts and their batch lines; and
// the Create Table statement itself.
#include "browser/ObjectTreeModel.h"
#include "browser/RecordLoading.h"
#include "export/ColumnOrder.h"
#include "export/FileNameForm.h"
#include "export/LeftOutComment.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveSelection.h"
#include "export/SavingControl.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "platform/TextFileWriter.h"
#include "reader/Catalogue.h"
#include "reader/MdfRepair.h"
#include "reader/SqlTypes.h"


void CSavingWriter::SaveTables() {
  m_progress.SetLabel(kLabelObjectType, CString("Tables"));
  AppendBatchLine(CString("echo OFF. "), CString("Tables_Create.bat"));
  AppendBatchLine(CString("cd Tables_Create"), CString("Tables_Create.bat"));
  AppendBatchLine(CString("echo OFF. "), CString("Tables_Data.bat"));
  AppendBatchLine(CString("cd Tables_Data"), CString("Tables_Data.bat"));

  int programmability = 0;
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (ModuleKindOf(o.m_type) >= 0) ++programmability;

  if (g_SaveAll == 1) {
    g_ObjectsTotal = static_cast<int>(g_UserTables.GetCount()) + programmability;
    for (const _SYSOBJECTS& t : g_UserTables) TableSteps(t);
    return;
  }
  g_ObjectsTotal += static_cast<int>(g_CheckedObjects.GetCount());
  for (const _CheckeTable& checked : g_CheckedObjects) {
    CString name = TableNameOfCaption(checked.m_caption);
    for (const _SYSOBJECTS& t : g_UserTables)
      if (ShownObjectName(t) == name) TableSteps(t);
  }
}

void CSavingWriter::TableSteps(const _SYSOBJECTS& table) {
  m_progress.SetLabel(kLabelObjectName, table.m_name);
  m_progress.CountedStep();
  ++m_objectsMatched;
  const int failuresBefore = SaveFailureEvents();
  // A table outside dbo is named schema.name here too, so that it never takes a dbo table's file names.
  std::vector<CString> names = m_fileNames.Claim(kTableScriptNames, table.m_objectId, TableFileNameForm(ShownObjectName(table)),
                                                 {CString("_Create.sql"), CString("_Data.sql")});
  const CString& createName = names[0];
  const CString& dataName = names[1];
  CString createPath = JoinPath(g_TablesCreateFolder, createName);
  CString dataPath = JoinPath(g_TablesDataFolder, dataName);

  SavingSafePoint();
  bool begun = CreateScriptWithLine(createPath, DatabaseLine());
  SavingSafePoint();
  // The Inserts write datetime values month first; without this line a login of a day-first language
  // would refuse the days above 12 and swap day and month below.
  begun = begun && CreateScriptWithLine(dataPath, DatabaseLine()) &&
          AppendScriptLine(dataPath, CString("Set DateFormat mdy"));
  const int64_t insertsBefore = m_insertsWritten;
  if (begun) {
    int32_t tableId = static_cast<int32_t>(table.m_objectId);
    WriteCreateTableScript(createPath, tableId, table.m_name);
    m_progress.SetBar(kBarCurrent, 0);
    for (const _SYSINDEXES& entry : g_TableIndexes)
      if (entry.m_objectId == table.m_objectId) {
        if (entry.m_rowCount != 0) {
          g_RowsExpected = entry.m_rowCount;
          g_RowsWritten = 0;
          SaveTableData(dataPath, tableId, table.m_name);
        }
        break;
      }
  } else {
    // Neither script gets its statements: a create script holding only its first line, or a data
    // script never made, is lost as much as the one whose write failed.
    NoteSaveFailure(createPath);
    NoteSaveFailure(dataPath);
  }
  // Rows the user was shown but the script does not hold (damaged or missing pages); a 2000 file's rows
  // are never saved, which the end message tells once.
  if (!g_Is2000 && m_insertsWritten - insertsBefore < TreeRowCount(table.m_objectId))
    NoteShortfall(SaveShortfall::kTablesShort);

  // The batch lines are written in any case: Import.bat runs what was saved, and the lost scripts are
  // listed.
  AppendBatchLine(g_SqlCmdPrefix + "\"" + createName + "\"", CString("Tables_Create.bat"));
  AppendBatchLine(g_SqlCmdPrefix + "\"" + dataName + "\"", CString("Tables_Data.bat"));
  if (SaveFailureEvents() == failuresBefore) ++m_objectsWritten;
}

namespace {
CString SizePart(const _SYSCOLUMNS& c, const CString& typeName) {
  switch (c.m_typeId) {
    case 106:
    case 108:
      return CString::Format("(%d,%d) ", c.m_precision, c.m_scale);
    case 41:
    case 42:
    case 43:
      return CString::Format("(%d) ", c.m_scale);
    case 165:  // varbinary: its length like a character type, so the values fit again
    case 173:  // binary
      if (c.m_length == -1) return CString("(max) ");
      return CString::Format("(%d) ", c.m_length);
    default:
      break;
  }
  int d = GetDisplayLength(typeName, c.m_length);
  if (d == -1) return CString("(max) ");
  if (d == 0) return CString(" ");
  return CString::Format("(%d) ", d);
}

// The column's type and size part. A CLR column gets its system type's name, or varbinary(max) for a
// type the database defined itself (its assembly is not saved, so the server could not create it); the
// bytes of its values then arrive unchanged.
CString TypeAndSize(const _SYSCOLUMNS& c) {
  if (c.m_typeId == 240) {
    CString clr = SystemClrTypeName(c);
    if (!clr.IsEmpty()) return clr + u' ';
    NoteShortfall(SaveShortfall::kClrColumnsAsVarbinary);
    return CString("varbinary(max) ");
  }
  CString typeName = GetTypeName(c);
  return typeName + SizePart(c, typeName);
}
}  // namespace

void CSavingWriter::WriteCreateTableScript(const CString& path, int32_t tableId, const CString& tableName) {
  m_progress.ShowPath(path);
  g_TableColumns.RemoveAll();
  for (const _SYSCOLUMNS& c : g_AllColumns)
    if (c.m_objectId == static_cast<int64_t>(tableId)) g_TableColumns.AddTail(c);
  if (!g_TableColumns.IsEmpty()) SortColumnsByOrder(g_TableColumns);

  CString definitions;
  CString missing;  // what the statement would lack
  for (const _SYSCOLUMNS& c : g_TableColumns) {
    if (!definitions.IsEmpty()) definitions += u',';
    if (c.m_name.IsEmpty() && missing.IsEmpty()) missing = CString::Format("no name for column %d", c.m_columnId);
    definitions += DelimitedName(c.m_name) + u' ' + TypeAndSize(c) + GetNullabilityText(c);
  }
  if (g_TableColumns.IsEmpty()) missing = CString("no columns");
  if (tableName.IsEmpty()) missing = CString("no table name");
  m_progress.ObjectStep();
  if (!missing.IsEmpty()) {
    WriteLeftOutComment(path, CString("Create Table ") + TableDescription(tableId, tableName), missing);
    return;
  }
  CString statement = CString("Create Table ") + DelimitedObjectName(WithSchemaOf(tableId, tableName)) + " (" + definitions + ")";
  AppendScriptLine(path, WithCrLfLineEnds(statement));
}
