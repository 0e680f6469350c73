// A module of a schema other than dbo is stored with the text it was created with, which often names
// it without its schema ("CREATE PROCEDURE p"); run as it stands, it would be created in dbo.
#pragma once

#include "framework/String.h"

// The text with "[schema]." put before the module's name in its CREATE PROCEDURE / PROC / FUNCTION /
// VIEW / TRIGGER head where the name has no schema; for a trigger also before the table after ON
// (with the table's schema, tableSchema) where that has none. Blanks, line breaks and comments may lie
// between the words. A text that does not begin so, an empty schema, and a name that names its schema
// already are left as they are.
CString WithSchemaInCreate(const CString& text, const CString& schema, const CString& tableSchema);
