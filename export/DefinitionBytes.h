// Reading a stored definition text (a check constraint's expression, a module's source) back from the
// data file for a script. The reader's ReadDefinitionBytes takes the text from its page after the
// torn-page repair, never raw from the file; the pointer lets tests put texts of their own in its place.
#pragma once

#include <cstdint>
#include <string>

// The bytes of a text at the file offset, up to length bytes and the first zero byte.
using DefinitionBytesReader = std::string (*)(int64_t offset, int64_t length);
extern DefinitionBytesReader g_ReadDefinitionBytes;
