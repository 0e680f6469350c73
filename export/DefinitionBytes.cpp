/*
 * Starts the pointer at the reader's function, so callers need no set-up.
 */
#include "export/DefinitionBytes.h"

#include "reader/DefinitionText.h"

DefinitionBytesReader g_ReadDefinitionBytes = ReadDefinitionBytes;
