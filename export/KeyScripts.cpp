// Primary keys, indexes and unique keys: the drivers that pick the tables and constraints to save, and
// the statement writer of a key or index.
#include "export/KeyStatements.h"
#include "export/KeyWorkLists.h"
#include "export/LeftOutComment.h"
#include "export/OutputLayout.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "reader/Catalogue.h"

// Refilled by each CollectKeyColumns call and read straight after it, so its content belongs only
// to the key or index in hand.
CList<_SysIndexKeys> g_WorkIndexKeys;

namespace {
const _SYSOBJECTS* FirstObjectNamed(const CString& name) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (ShownObjectName(o) == name) return &o;
  return nullptr;
}

// Searches the whole catalogue by name, whatever the table. It keeps the index behind a primary or
// unique key out of the index script, since the constraint statement creates that index itself.
bool NamedByKeyObject(const CString& indexName) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_name == indexName && (o.m_type == "PK" || o.m_type == "UQ")) return true;
  return false;
}
}  // namespace

// Primary keys and indexes go table by table; unique, foreign and check constraints follow from
// SaveConstraints, which applies the selection again for itself.
void CSavingWriter::SaveKeysAndIndexes() {
  if (g_SaveAll == 1) {
    for (const _SYSOBJECTS& t : g_UserTables) SaveTableKeysAndIndexes(t.m_objectId);
  } else {
    for (const _CheckeTable& checked : g_CheckedObjects) {
      CString name = TableNameOfCaption(checked.m_caption);
      for (const _SYSOBJECTS& t : g_UserTables)
        if (ShownObjectName(t) == name) SaveTableKeysAndIndexes(t.m_objectId);
    }
  }
  SaveConstraints();
}

void CSavingWriter::SaveConstraints() {
  if (g_SaveAll == 1) {
    for (const _SYSOBJECTS& o : g_AllObjects) ConstraintStep(o);
    return;
  }
  for (const _CheckeTable& checked : g_CheckedObjects) {
    const _SYSOBJECTS* table = FirstObjectNamed(TableNameOfCaption(checked.m_caption));
    int64_t tableId = table ? table->m_objectId : 0;
    for (const _SYSOBJECTS& o : g_AllObjects)
      if (o.m_parentId == tableId) ConstraintStep(o);
  }
}

// Type codes are two characters wide, so "F " and "C " match only with their trailing blank.
void CSavingWriter::ConstraintStep(const _SYSOBJECTS& object) {
  const char* word;
  const CString* script;
  if (object.m_type == "F ") {
    word = "ForeignKeys";
    script = &g_ForeignKeysScriptPath;
  } else if (object.m_type == "UQ") {
    word = "UniqueKeys";
    script = &g_UniqueKeysScriptPath;
  } else if (object.m_type == "C ") {
    word = "CheckConstraints";
    script = &g_ConstraintsScriptPath;
  } else {
    // Returning before any progress is shown passes over other objects silently. Primary keys end
    // here too: SaveTableKeysAndIndexes writes them.
    return;
  }
  m_progress.ObjectStep();
  m_progress.SetLabel(kLabelObjectType, CString(word));
  m_progress.SetLabel(kLabelObjectName, object.m_name);
  m_progress.ShowPath(*script);
  if (object.m_type == "F ")
    WriteForeignKeyScript(object.m_objectId, object.m_name, *script);
  else if (object.m_type == "UQ")
    WriteKeyOrIndexScript(*script, object.m_name, object.m_parentId, 3);
  else
    WriteCheckConstraintScript(object.m_objectId, object.m_parentId, object.m_name, *script);
}

void CSavingWriter::SaveTableKeysAndIndexes(int64_t tableId) {
  g_WorkIndexes.RemoveAll();
  // Keeps the first entry per index id: ids 1, 2, 2 leave 1 and 2, so a repeated entry does not
  // give a second Create Index.
  for (const _SYSINDEXES& entry : g_AllIndexes) {
    if (entry.m_objectId != tableId) continue;
    bool known = false;
    for (const _SYSINDEXES& kept : g_WorkIndexes)
      if (kept.m_indexId == entry.m_indexId) known = true;
    if (!known) g_WorkIndexes.AddTail(entry);
  }

  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_parentId == tableId && o.m_type == "PK") {
      m_progress.ObjectStep();
      m_progress.SetLabel(kLabelObjectType, CString("PrimaryKey"));
      m_progress.SetLabel(kLabelObjectName, o.m_name);
      WriteKeyOrIndexScript(g_PrimaryKeysScriptPath, o.m_name, tableId, 1);
      break;
    }

  for (const _SYSINDEXES& index : g_WorkIndexes) {
    if (NamedByKeyObject(index.m_name)) continue;
    if (index.m_name.IsEmpty()) continue;
    // The server gives this prefix to statistics it creates by itself; they are listed among the
    // indexes but are none.
    if (index.m_name.Left(8) == "_WA_Sys_") continue;
    m_progress.ObjectStep();
    m_progress.SetLabel(kLabelObjectType, CString("Indexes"));
    m_progress.SetLabel(kLabelObjectName, index.m_name);
    WriteKeyOrIndexScript(g_IndexesScriptPath, index.m_name, index.m_objectId, 2);
  }
}

// Of the values of kind only 2 makes a difference: it permits the index form. With 1 or 3 the name
// must belong to a PK or UQ object, else nothing is written.
void CSavingWriter::WriteKeyOrIndexScript(const CString& scriptPath, const CString& keyName, int64_t tableId,
                                          int kind) {
  m_progress.ShowPath(scriptPath);
  KeyOrIndexTarget target = FindKeyOrIndexTarget(tableId, keyName);
  KeyForm form = KeyFormOf(target.keyType, kind == 2);
  if (form == KeyForm::kNone) return;
  CString head = KeyStatementHead(form, target.tableName, keyName, target.status, StatementStyle::kScript);
  KeyColumnText columns = CollectKeyColumns(tableId, target.indexId, form == KeyForm::kIndex, StatementStyle::kScript);
  // Must come after CollectKeyColumns, which fills the list. Without entries the script gets no
  // line; entries whose columns are all unknown go on and end as a comment.
  if (g_WorkIndexKeys.IsEmpty()) return;
  CString missing;
  // A later test overwrites an earlier one, so a single reason is given: the table name before the
  // key name, and that before the columns.
  if (columns.keyColumns.IsEmpty()) missing = CString("no key column names");
  if (keyName.IsEmpty()) missing = CString("no key name");
  if (target.tableName.IsEmpty()) missing = CString("no table name");
  if (!missing.IsEmpty()) {
    const char* kind = form == KeyForm::kPrimaryKey ? "primary key" : form == KeyForm::kUniqueKey ? "unique key" : "index";
    WriteLeftOutComment(scriptPath, ConstraintDescription(kind, keyName, target.tableName), missing);
    return;
  }
  AppendScriptLine(scriptPath, KeyStatement(head, columns));
}
