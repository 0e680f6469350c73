// Pieces of SQL text that every script writer shares.
#pragma once

#include "framework/String.h"

// A name from the data file as a delimited identifier: "[", the name with every "]" doubled, "]".
CString DelimitedName(const CString& name);
// A string literal: "'", the text with every "'" doubled, "'".
CString QuotedLiteral(const CString& text);
// The database name the scripts create and use: g_DbName, except that a name holding a path (a file
// attached from an application folder is named by its path) gives its last element without the
// extension, since the server builds its data file's path from the name.
CString ScriptDatabaseName();
// The line that makes the saved database current, without its line end: "Use [name]".
CString DatabaseLine();
// Every LF that is not already preceded by CR becomes CR LF.
CString WithCrLfLineEnds(const CString& text);
