// Pieces of SQL text that every script writer shares. sqlcmd reads the scripts line by line and takes a
// line that starts with GO, ':' or one of its colon-less commands as its own; so nothing that comes from
// the data file may start a line: names and literals never hold a line break here.
#pragma once

#include "framework/String.h"
#include "reader/SchemaNames.h"

// A name from the data file as a delimited identifier: "[", the name with every "]" doubled and every
// control character (below 32) as '_', "]". A name that lost a control character, or that holds one
// the ANSI code page lacks (the script then holds '?' for it), is noted (SaveNotes.h).
CString DelimitedName(const CString& name);
// An object's name as statements write it: [schema].[name] for an object outside dbo, else [name].
CString DelimitedObjectName(const QualifiedName& name);
// True when the ANSI code page of the scripts holds every character of text, so that it reads back the same.
bool CodePageHolds(const CString& text);
// A string literal: prefix (empty, or "N"), "'", the text with every "'" doubled, "'". A CR or an LF
// in the text closes the literal and goes as CHAR(13) or CHAR(10) between '+' signs, after which a new
// literal with the same prefix goes on: 'a'+CHAR(13)+CHAR(10)+'b' is the value a CR LF b.
CString QuotedLiteral(const CString& text, const char* prefix = "");
// The database name the scripts create and use: g_DbName, except that a name holding a path (a file
// attached from an application folder is named by its path) gives its last element without the
// extension, since the server builds its data file's path from the name.
CString ScriptDatabaseName();
// The line that makes the saved database current, without its line end: "Use [name]".
CString DatabaseLine();
// Every LF that is not already preceded by CR becomes CR LF.
CString WithCrLfLineEnds(const CString& text);
// A stored expression (a check constraint's text) on one line with its meaning kept: a line break
// inside a quoted literal goes as CHAR(13)/CHAR(10) as in QuotedLiteral, one inside a bracketed or
// double-quoted name becomes '_' (as the name's column is written), one elsewhere a blank.
CString SingleLineExpression(const CString& text);
// True when some line of text (after any CR or LF, or at its start) would be read by sqlcmd as GO or
// one of its commands: after blanks and TABs, ':' or "!!", or the word GO, RESET, ED, QUIT or EXIT
// (any case) not followed by a letter, digit or another character of a name. Errs on the side of true.
bool HoldsSqlcmdCommandLine(const CString& text);
// A character that may stand in an undelimited T-SQL name (letters, digits, _ @ # $, anything past ASCII).
bool IsSqlNameCharacter(char16_t c);
// The first position at or after `at` that is not a blank, a line break, a "--" comment or a (nested)
// "/* */" comment; s.size() at the end of the text.
size_t AfterBlanksAndComments(const std::u16string& s, size_t at);
