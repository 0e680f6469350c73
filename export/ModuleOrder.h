// The order in which a batch file creates its views or functions: a view that selects from another view
// of the saving (or a function that calls another) is refused by the server while that one does not
// exist, so each module comes after the modules it refers to.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/String.h"

// The names a module text refers to, as written: every part of a delimited name ([a] or "a"), every
// part of the name that follows FROM or JOIN, and the last part of a schema-qualified name that is
// called (dbo.f(...)). Comments and string literals are passed over.
std::vector<CString> ReferencedNames(const CString& text);

// Positions 0..n-1 of modules in catalogue order, reordered so that each comes after every other module
// whose name (compared without regard to case) is among its references; a module that refers to itself
// is no reason to move it. Modules caught in a cycle keep their catalogue order among themselves.
std::vector<size_t> CreationOrder(const std::vector<CString>& names, const std::vector<std::vector<CString>>& references);
