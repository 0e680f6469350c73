// A statement that a damaged catalogue leaves without a name or a column list cannot run; in its place
// the script gets one comment line that names the object and what was missing.
#pragma once

#include <cstdint>

#include "framework/String.h"
#include "reader/SchemaNames.h"

// How a comment names a table: its delimited name (with the schema of object tableId outside dbo), or "object id N" when the name is empty.
CString TableDescription(int64_t tableId, const CString& name);
// How a comment names a key or constraint: kind, then its delimited name and " on " with its table's,
// each left out when empty ("foreign key [FK_a] on [Orders]").
CString ConstraintDescription(const char* kind, const CString& name, const QualifiedName& tableName);
// Appends "-- Left out: <what>: <missing>" to the script and counts it (SaveNotes.h). False when the
// line could not be written.
bool WriteLeftOutComment(const CString& scriptPath, const CString& what, const CString& missing);
