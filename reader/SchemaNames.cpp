/*
 * Turns object and schema ids into names by linear search of g_AllObjects and g_Schemas, where the
 * first match wins. An id without a match ends as an empty schema, which ShownName shows as the
 * bare name.
 */
#include "reader/SchemaNames.h"

CString SchemaNameOf(int32_t schemaId) {
  if (schemaId == 0 || schemaId == kDboSchemaId) return CString();
  for (const _SchemaName& s : g_Schemas)
    if (s.m_schemaId == schemaId) return s.m_name;
  return CString();
}

int32_t SchemaIdOf(int64_t objectId) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == objectId) return o.m_schemaId;
  return 0;
}

QualifiedName QualifiedNameOf(const _SYSOBJECTS& object) {
  return QualifiedName(SchemaNameOf(object.m_schemaId), object.m_name);
}

QualifiedName QualifiedNameOfId(int64_t objectId) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == objectId) return QualifiedNameOf(o);
  return QualifiedName();
}

// An unknown objectId gives schema id 0, so name comes back unqualified.
QualifiedName WithSchemaOf(int64_t objectId, const CString& name) {
  return QualifiedName(SchemaNameOf(SchemaIdOf(objectId)), name);
}

CString ShownName(const QualifiedName& name) {
  return name.schema.IsEmpty() ? name.name : name.schema + u'.' + name.name;
}

CString ShownObjectName(const _SYSOBJECTS& object) { return ShownName(QualifiedNameOf(object)); }

// Both ranges include their ends: 4 is built in, 5 and 16383 are not.
bool IsBuiltInSchema(int32_t schemaId) {
  return (schemaId >= 1 && schemaId <= 4) || (schemaId >= 16384 && schemaId <= 16393);
}
