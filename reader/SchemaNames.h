// The schema of a 2005/2008 object and its name with it. Objects of dbo, objects whose schema row the
// file no longer holds and every object of a 2000 file go by their bare name, as they always did; an
// object of another schema goes by schema and name.
#pragma once

#include <cstdint>

#include "framework/String.h"
#include "reader/Catalogue.h"

constexpr int32_t kDboSchemaId = 1;

struct QualifiedName {
  CString schema;  // empty: the bare name is meant (dbo, or no schema known)
  CString name;

  QualifiedName() = default;
  QualifiedName(const CString& bareName) : name(bareName) {}  // NOLINT(google-explicit-constructor)
  QualifiedName(const CString& schemaName, const CString& objectName) : schema(schemaName), name(objectName) {}
  bool IsEmpty() const { return name.IsEmpty(); }
};

// The name of schema schemaId from g_Schemas; empty for dbo, 0 (a 2000 file) and a schema not found.
CString SchemaNameOf(int32_t schemaId);
// The schema id of the first object of g_AllObjects with that id; 0 when there is none.
int32_t SchemaIdOf(int64_t objectId);
QualifiedName QualifiedNameOf(const _SYSOBJECTS& object);
// The name of the first object of g_AllObjects with that id, with its schema; empty when there is none.
QualifiedName QualifiedNameOfId(int64_t objectId);
// name with the schema of object objectId.
QualifiedName WithSchemaOf(int64_t objectId, const CString& name);
// "schema.name", or the bare name: how the tree, the preview and the checked captions show an object.
CString ShownName(const QualifiedName& name);
CString ShownObjectName(const _SYSOBJECTS& object);
// Schemas that every new database has already: guest, INFORMATION_SCHEMA, sys and the fixed roles' ones.
bool IsBuiltInSchema(int32_t schemaId);
