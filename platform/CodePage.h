// Conversion between the program's UTF-16 text and the system's ANSI code page, in which the data file's
// varchar bytes and every output script are written. Windows: the system's own code page. Portable
// build: code page 1252 unless SetAnsiCodePage chose another (1252, 28591 Latin-1 and 65001 UTF-8 are known).
#pragma once

#include <cstddef>
#include <string>

#include "framework/String.h"

// Bytes in the ANSI code page to UTF-16; stops at the first zero byte.
CString AnsiToUnicode(const char* bytes, size_t count);
// UTF-16 to the ANSI code page; a character the code page lacks becomes '?'.
std::string UnicodeToAnsi(const CString& text);
// The same, appended to out (a script's buffer of lines).
void AppendAnsi(std::string& out, const CString& text);
// Portable build only; ignored on Windows. Returns false for a code page it does not know.
bool SetAnsiCodePage(unsigned codePage);
unsigned GetAnsiCodePage();
