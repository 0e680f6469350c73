// tovanel-probe catalog FILE: the version check and the analysis of a data file, and the catalogue they
// rebuild, as one JSON object. A refused file prints its version word and the reader's message and
// exits with status 2.
#include <cstdio>

#include "platform/File64.h"
#include "reader/Bytes.h"
#include "reader/DefinitionText.h"
#include "reader/MdfRepair.h"
#include "reader/SqlTypes.h"
#include "tools/probe/Json.h"
#include "tools/probe/ProbeAnalysis.h"
#include "tools/probe/ProbeCommands.h"

namespace {
// Keeps the reader's message instead of showing it.

bool IsModuleType(const CString& type) {
  // The codes are two characters wide, so one-letter types carry a trailing space that the
  // comparison needs.
  static const char16_t* const kModules[] = {u"P ", u"X ", u"FN", u"IF", u"TF", u"TR", u"V "};
  for (const char16_t* t : kModules)
    if (type == CString(t)) return true;
  return false;
}

// Returns a pointer into g_AllObjects, valid while that list is unchanged, or null when no object
// has the id.
const _SYSOBJECTS* FindObject(int64_t id) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == id) return &o;
  return nullptr;
}

// Column ids repeat from table to table, so both ids must match. An unknown column gives an empty
// name.
CString ColumnName(int64_t tableId, int16_t columnId) {
  for (const _SYSCOLUMNS& c : g_AllColumns)
    if (c.m_objectId == tableId && c.m_columnId == columnId) return c.m_name;
  return CString();
}

// Both column lists come from g_SysConstraints rows carrying the key's object id. Rows of class 28
// give columns of tableId, the table that owns the key; rows of class 29 name their own table, the
// referenced one.
void WriteForeignKey(JsonWriter& json, const _SYSOBJECTS& fk, int64_t tableId) {
  json.BeginObject().Key("name").Value(fk.m_name).Key("columns").BeginArray();
  for (const _SysConstraints& ref : g_SysConstraints)
    if (ref.m_constraintId == fk.m_objectId && ref.m_class == 28) json.Value(ColumnName(tableId, ref.m_columnId));
  json.EndArray();
  // The first class 29 row settles the referenced table; 0 means that no such row was found.
  int64_t referenced = 0;
  for (const _SysConstraints& ref : g_SysConstraints)
    if (ref.m_constraintId == fk.m_objectId && ref.m_class == 29) { referenced = ref.m_tableId; break; }
  // A table missing from the catalogue leaves an empty name, so the output keeps the same keys
  // either way.
  const _SYSOBJECTS* target = referenced ? FindObject(referenced) : nullptr;
  json.Key("referencedTable").Value(target ? target->m_name : CString()).Key("referencedColumns").BeginArray();
  for (const _SysConstraints& ref : g_SysConstraints)
    if (ref.m_constraintId == fk.m_objectId && ref.m_class == 29)
      json.Value(ColumnName(ref.m_tableId, ref.m_columnId));
  json.EndArray().EndObject();
}

// Each section scans a whole global list and keeps the entries of this table, in the order of that
// list.
void WriteTable(JsonWriter& json, const _SYSOBJECTS& table) {
  // The first matching entry gives the count, and a table without one reports 0 rows.
  int64_t rowCount = 0;
  for (const _SYSINDEXES& entry : g_TableIndexes)
    if (entry.m_objectId == table.m_objectId) { rowCount = entry.m_rowCount; break; }
  json.BeginObject()
      .Key("name").Value(table.m_name)
      .Key("objectId").Value(table.m_objectId)
      .Key("rowCount").Value(rowCount)
      .Key("columns").BeginArray();
  for (const _SYSCOLUMNS& c : g_AllColumns) {
    if (c.m_objectId != table.m_objectId) continue;
    json.BeginObject()
        .Key("name").Value(c.m_name)
        .Key("columnId").Value(static_cast<int64_t>(c.m_columnId))
        .Key("typeId").Value(static_cast<int64_t>(c.m_typeId))
        .Key("typeName").Value(GetTypeName(c))
        .Key("length").Value(static_cast<int64_t>(c.m_length))
        .Key("precision").Value(static_cast<int64_t>(c.m_precision))
        .Key("scale").Value(static_cast<int64_t>(c.m_scale))
        .Key("status").Value(static_cast<int64_t>(c.m_status))
        .EndObject();
  }
  json.EndArray().Key("indexes").BeginArray();
  for (const _SYSINDEXES& i : g_AllIndexes) {
    if (i.m_objectId != table.m_objectId) continue;
    json.BeginObject()
        .Key("indexId").Value(static_cast<int64_t>(i.m_indexId))
        .Key("name").Value(i.m_name)
        .Key("status").Value(static_cast<int64_t>(i.m_status))
        .Key("firstIamPage").Value(static_cast<int64_t>(i.m_firstIamPage))
        .Key("allocUnitObjId").Value(static_cast<int64_t>(i.m_allocUnitObjId))
        .EndObject();
  }
  json.EndArray().Key("keys").BeginArray();
  // Keys, foreign keys and check constraints are objects of their own in g_AllObjects, tied to the
  // table by m_parentId and told apart by m_type.
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_parentId == table.m_objectId && (o.m_type == CString(u"PK") || o.m_type == CString(u"UQ")))
      json.BeginObject().Key("name").Value(o.m_name).Key("type").Value(o.m_type).EndObject();
  json.EndArray().Key("keyColumns").BeginArray();
  // The key columns of all the table's indexes share this one array; indexId ties each to its
  // entry in indexes.
  for (const _SysIndexKeys& k : g_IndexKeys) {
    if (k.m_objectId != table.m_objectId) continue;
    json.BeginObject()
        .Key("indexId").Value(static_cast<int64_t>(k.m_indexId))
        .Key("columnId").Value(static_cast<int64_t>(k.m_columnId))
        .Key("descending").Value(k.m_descending)
        .Key("included").Value(k.m_included)
        .EndObject();
  }
  json.EndArray().Key("foreignKeys").BeginArray();
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_parentId == table.m_objectId && o.m_type == CString(u"F ")) WriteForeignKey(json, o, table.m_objectId);
  json.EndArray().Key("checkConstraints").BeginArray();
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_parentId == table.m_objectId && o.m_type == CString(u"C "))
      json.BeginObject().Key("name").Value(o.m_name).Key("text").Value(FindCheckConstraintText(o.m_objectId)).EndObject();
  json.EndArray().EndObject();
}
}  // namespace

// The file must be open before the version word is read and the analysis runs, and the format
// flags and catalogue lists are used after the analysis.
int ProbeCatalog(const ProbeArgs& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tovanel-probe catalog FILE\n");
    return 1;
  }
  if (!OpenProbeFile(args[0])) return 1;
  // The version word as the boot page holds it, for the output; the check itself is the reader's.
  uint8_t word[2] = {0, 0};
  // Page 9 starts at byte 73728, so the word is read at 73828.
  g_MdfFile.ReadAt(9 * 8192 + 100, word, sizeof word);
  const int64_t versionWord = ReadU16(word);

  const CString message = AnalyseProbeFile();

  JsonWriter json;
  json.BeginObject().Key("versionWord").Value(versionWord);
  // A refusal is still a complete JSON object on stdout, so a caller can parse it whatever the
  // exit status.
  if (!ProbeFileAccepted()) {
    json.Key("accepted").Value(false).Key("message").Value(message).EndObject();
    std::printf("%s\n", json.str().c_str());
    return 2;
  }
  json.Key("accepted").Value(true).Key("dbName").Value(g_DbName);
  // An accepted file has this key just when the reader left a message, while a refused one has it
  // even if empty.
  if (!message.IsEmpty()) json.Key("message").Value(message);
  json.Key("tables").BeginArray();
  for (const _SYSOBJECTS& table : g_UserTables) WriteTable(json, table);
  json.EndArray().Key("modules").BeginArray();
  // Modules form one list beside the tables; triggers (TR) appear here and not under their table.
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (IsModuleType(o.m_type))
      json.BeginObject()
          .Key("name").Value(o.m_name)
          .Key("type").Value(o.m_type)
          .Key("text").Value(FindModuleText(o.m_objectId))
          .EndObject();
  json.EndArray().EndObject();
  std::printf("%s\n", json.str().c_str());
  return 0;
}
