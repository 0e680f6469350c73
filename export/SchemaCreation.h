// The schemas a saving has to create before its tables: a table or module outside dbo is created in its
// own schema, which a new database does not have.
#pragma once

#include <vector>

#include "framework/String.h"

// The names of the schemas that the tables and modules of this saving (the whole database, or the
// checked objects) belong to, each once, in the order of their first object; dbo, the schemas that every
// new database has, and a schema whose name the file no longer holds are not among them.
std::vector<CString> SchemasToCreate();
