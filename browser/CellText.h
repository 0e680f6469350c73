// The texts of decoded cells: the formatter's text of a located value, and the text the record grid
// shows for a cell.
#pragma once

#include <cstdint>

#include "browser/RecordDecoder.h"
#include "framework/String.h"

// CMdf_Repair::FormatColumnValue of the cell's bytes in page, handed over as a copy followed by zero
// bytes, with the given length (the declared length for fixed values, the slice length for variable
// ones). Empty for a cell without bytes.
CString FormatCellValue(const uint8_t* page, const RecordCell& cell, const _SYSCOLUMNS& column, int64_t length);

// The text of a sql_variant value, from its own bytes: the base type byte, a version byte, the base
// type's properties, then the value, formatted as a value of the base type. Empty when the base type
// is unknown or the bytes are too short.
CString FormatVariantValue(const uint8_t* page, const RecordCell& cell);

// The grid text of one cell of a 2005/2008 record.
CString GridCellText(const uint8_t* page, const RecordCell& cell, const _SYSCOLUMNS& column);
// The grid text of one cell of a 2000 record.
CString GridCellText2000(const uint8_t* page, const RecordCell& cell, const _SYSCOLUMNS& column);
