// Primary keys, indexes and unique keys: the drivers that pick the tables and constraints to save, and
// the statement writer of a key or index.
#include "export/KeyWorkLists.h"
#include "export/OutputLayout.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "reader/Catalogue.h"

CList<_SysIndexKeys> g_WorkIndexKeys;

namespace {
const _SYSOBJECTS* FirstObjectWithId(int64_t id) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == id) return &o;
  return nullptr;
}

const _SYSOBJECTS* FirstObjectNamed(const CString& name) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_name == name) return &o;
  return nullptr;
}

CString ColumnName(int64_t tableId, int16_t columnId, bool* found) {
  for (const _SYSCOLUMNS& c : g_AllColumns)
    if (c.m_objectId == tableId && c.m_columnId == columnId) {
      *found = true;
      return c.m_name;
    }
  *found = false;
  return CString();
}

bool NamedByKeyObject(const CString& indexName) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_name == indexName && (o.m_type == "PK" || o.m_type == "UQ")) return true;
  return false;
}
}  // namespace

void CSavingWriter::SaveKeysAndIndexes() {
  if (g_SaveAll == 1) {
    for (const _SYSOBJECTS& t : g_UserTables) SaveTableKeysAndIndexes(t.m_objectId);
  } else {
    for (const _CheckeTable& checked : g_CheckedObjects) {
      CString name = TableNameOfCaption(checked.m_caption);
      for (const _SYSOBJECTS& t : g_UserTables)
        if (t.m_name == name) SaveTableKeysAndIndexes(t.m_objectId);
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
    if (index.m_name.Left(8) == "_WA_Sys_") continue;
    m_progress.ObjectStep();
    m_progress.SetLabel(kLabelObjectType, CString("Indexes"));
    m_progress.SetLabel(kLabelObjectName, index.m_name);
    WriteKeyOrIndexScript(g_IndexesScriptPath, index.m_name, index.m_objectId, 2);
  }
}

void CSavingWriter::WriteKeyOrIndexScript(const CString& scriptPath, const CString& keyName, int64_t tableId,
                                          int kind) {
  m_progress.ShowPath(scriptPath);
  const _SYSOBJECTS* table = FirstObjectWithId(tableId);
  CString tableName = table ? table->m_name : CString();
  const _SYSOBJECTS* keyObject = FirstObjectNamed(keyName);
  CString keyType = keyObject ? keyObject->m_type : CString();

  int16_t indexId = 0;
  uint8_t status = 0;
  for (const _SYSINDEXES& entry : g_AllIndexes)
    if (entry.m_objectId == tableId && entry.m_name == keyName) {
      indexId = entry.m_indexId;
      status = entry.m_status;
      break;
    }

  CString head;
  bool isIndex = false;
  if (keyType == "PK") {
    head = CString("Alter Table ") + DelimitedName(tableName) + " Add Constraint " + DelimitedName(keyName) +
           " Primary Key(";
  } else if (keyType == "UQ") {
    head = CString("Alter Table ") + DelimitedName(tableName) + " Add Constraint " + DelimitedName(keyName) +
           " Unique(";
  } else if (kind == 2) {
    isIndex = true;
    head = CString(status == 11 ? "Create Unique Index " : "Create Index ") + DelimitedName(keyName) + " On " +
           DelimitedName(tableName) + "(";
  } else {
    return;
  }

  g_WorkIndexKeys.RemoveAll();
  for (const _SysIndexKeys& key : g_IndexKeys)
    if (key.m_objectId == tableId && key.m_indexId == indexId) g_WorkIndexKeys.AddTail(key);
  if (g_WorkIndexKeys.IsEmpty()) return;

  // Included columns are no key columns: they follow the key list as Include(...), indexes only.
  CString keyColumns, included;
  for (const _SysIndexKeys& key : g_WorkIndexKeys) {
    bool found = false;
    CString name = ColumnName(tableId, key.m_columnId, &found);
    if (!found) continue;
    CString& list = key.m_included ? included : keyColumns;
    if (key.m_included && !isIndex) continue;
    if (!list.IsEmpty()) list += u',';
    list += DelimitedName(name);
    if (!key.m_included && key.m_descending) list += " DESC";
  }
  CString statement = head + keyColumns + ")";
  if (!included.IsEmpty()) statement += CString(" Include(") + included + ")";
  AppendScriptLine(scriptPath, statement);
}
