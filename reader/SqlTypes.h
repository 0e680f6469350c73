// The SQL words for a column's stored type: the type name and the length written in parentheses after
// it. Used by the tree's column captions and by the Create Table statements. No state, no failure path.
#pragma once

#include <cstdint>

#include "framework/String.h"
#include "reader/Catalogue.h"

// The SQL type name of column.m_typeId (nothing else is read); "no such datatype exist" for an id
// that is not a known system type.
CString GetTypeName(_SYSCOLUMNS column);

// The name of a CLR column's type (type id 240) by its user type id: "hierarchyid" (128), "geometry"
// (129), "geography" (130); empty for any other column, a CLR type the database defined among them.
CString SystemClrTypeName(const _SYSCOLUMNS& column);

// The length shown after a type name, decided by the name exactly as GetTypeName gives it:
// "varchar"/"char": the stored length; "nvarchar"/"nchar": the stored length in characters (half of
// it, truncated), -1 staying -1; every other name: 0. Callers write > 0 as the size, -1 as "max" and
// nothing for 0.
int GetDisplayLength(const CString& typeName, int16_t storedLength);
