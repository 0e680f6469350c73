// The definition text of a check constraint or module, read from the data file at the place the
// analysis recorded (g_CheckConstraints, g_Procedures). The page the text lies in is read whole and its
// torn-page bits repaired first, so texts come out as SQL Server wrote them; the text never runs past
// that page. Uses a buffer of its own: g_PageBuffer and g_SlotList stay as they were.
#pragma once

#include <string>

#include "framework/String.h"
#include "reader/Catalogue.h"

// The stored bytes of the text (ANSI code page), up to the first zero byte; empty when the location does
// not lie in the file. Raises the file exception when the file cannot be positioned or read.
std::string ReadDefinitionBytes(int64_t textOffset, int64_t textLength);

// The texts as UTF-16, converted from the ANSI code page.
CString ReadDefinitionText(const _Check_Constraints& check);
CString ReadDefinitionText(const _Procedures& module);

// The first located text of an object, or an empty text when the analysis located none.
CString FindCheckConstraintText(int64_t objectId);
CString FindModuleText(int64_t objectId);
