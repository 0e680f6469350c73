// Reading a stored definition text (a check constraint's expression, a module's source) back from the
// data file for a script. The bytes come from the pages after their torn-page repair, never raw from
// the file, since a torn page keeps two bits of every sector's last byte in its header.
#pragma once

#include <cstdint>
#include <string>

// Reads up to length bytes from the file offset, page by page through the reader's page access. Bytes
// past the end of the file are not returned; a length of 0 or less, or an offset past the end, gives no
// bytes. Raises CFileException where the page access does (a negative offset).
std::string ReadRepairedFileBytes(int64_t offset, int64_t length);

// The reader the script writers use; swappable so that tests and a better text reader can stand in.
using DefinitionBytesReader = std::string (*)(int64_t offset, int64_t length);
extern DefinitionBytesReader g_ReadDefinitionBytes;
