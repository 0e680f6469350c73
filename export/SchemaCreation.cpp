/*
 * Goes through the tables first and the modules after them, gathers the schema ids of those being
 * saved, and looks up the names only at the end.
 */
#include "export/SchemaCreation.h"

#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "reader/Catalogue.h"
#include "reader/SchemaNames.h"

namespace {
// A checked caption of a table is reduced by TableNameOfCaption before the comparison; a module's
// caption is compared as it stands.
bool IsSaved(const _SYSOBJECTS& object, bool table) {
  if (g_SaveAll == 1) return true;
  const CString shown = ShownObjectName(object);
  for (const _CheckeTable& checked : g_CheckedObjects)
    if ((table ? TableNameOfCaption(checked.m_caption) : checked.m_caption) == shown) return true;
  return false;
}

// The linear search keeps the ids in order of first appearance.
void Add(std::vector<int32_t>& ids, int32_t schemaId) {
  if (IsBuiltInSchema(schemaId) || SchemaNameOf(schemaId).IsEmpty()) return;
  for (int32_t id : ids)
    if (id == schemaId) return;
  ids.push_back(schemaId);
}
}  // namespace

std::vector<CString> SchemasToCreate() {
  std::vector<int32_t> ids;
  for (const _SYSOBJECTS& t : g_UserTables)
    if (IsSaved(t, true)) Add(ids, t.m_schemaId);
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (ModuleKindOf(o.m_type) >= 0 && IsSaved(o, false)) Add(ids, o.m_schemaId);
  std::vector<CString> names;
  for (int32_t id : ids) names.push_back(SchemaNameOf(id));
  return names;
}
