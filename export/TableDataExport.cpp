// The table data export: one Insert statement per live record of a table's data pages, each value a
// literal that the server reads back as the stored value.
#include <optional>

#include "browser/CellText.h"
#include "browser/ColumnTypeIds.h"
#include "browser/PageRecords.h"
#include "browser/RecordLoading.h"
#include "export/BufferedScript.h"
#include "export/ColumnOrder.h"
#include "export/KeyWorkLists.h"
#include "export/LeftOutComment.h"
#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SavingWriter.h"
#include "export/SqlText.h"
#include "platform/CodePage.h"
#include "platform/File64.h"
#include "reader/Bytes.h"
#include "reader/ColumnLayout.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "reader/SqlTypes.h"

namespace {
CString HexLiteral(const uint8_t* bytes, size_t count) {
  static const char kHex[] = "0123456789ABCDEF";
  std::u16string text(u"0x");
  for (size_t i = 0; i < count; ++i) {
    text += static_cast<char16_t>(kHex[bytes[i] >> 4]);
    text += static_cast<char16_t>(kHex[bytes[i] & 15]);
  }
  return text;
}

// Types whose text is a number in the script: written without quotes.
bool IsNumericType(uint8_t type) {
  switch (type) {
    case kTypeTinyInt: case kTypeSmallInt: case kTypeInt: case kTypeBigInt: case kTypeReal: case kTypeFloat:
    case kTypeMoney: case kTypeSmallMoney: case kTypeDecimal: case kTypeNumeric:
      return true;
    default:
      return false;
  }
}

// What an Insert holds for a value it cannot give (not read, or not readable): NULL where the column
// allows it, otherwise the type's empty value, so that the server takes the row and its other values.
// Types without an empty value keep NULL.
CString StandInLiteral(const _SYSCOLUMNS& column) {
  if (GetNullabilityText(column) == CString("Null")) return CString("NULL");
  switch (column.m_typeId) {
    case kTypeBinary: case kTypeVarbinary: case kTypeImage:
      return CString("0x");
    case kTypeClr:  // a type of the database's own is created as varbinary(max)
      return SystemClrTypeName(column).IsEmpty() ? CString("0x") : CString("NULL");
    case kTypeChar: case kTypeVarchar: case kTypeText:
      return CString("''");
    case kTypeNchar: case kTypeNvarchar: case kTypeNtext: case kTypeXml:
      return CString("N''");
    default:
      return CString("NULL");
  }
}

// A formatter text as a literal of its type; empty when the text is (the bytes did not make a value).
CString TypedLiteral(uint8_t type, const CString& text) {
  if (text.IsEmpty()) return CString();
  if (IsNumericType(type)) return text;
  return QuotedLiteral(text);
}

// A Unicode value as a literal: N'...' (the server then keeps every character whatever the new
// database's code page), in pieces joined with NCHAR(code) for each character the ANSI script lacks, so
// none becomes '?'.
CString UnicodeLiteral(const CString& text) {
  if (CodePageHolds(text)) return QuotedLiteral(text, "N");
  CString literal, piece;
  bool inPiece = false;
  auto closePiece = [&] {
    if (!inPiece) return;
    if (!literal.IsEmpty()) literal += u'+';
    literal += QuotedLiteral(piece, "N");
    piece.Empty();
    inPiece = false;
  };
  for (char16_t c : text.str()) {
    std::string one = UnicodeToAnsi(CString(&c, 1));
    if (c != 0 && AnsiToUnicode(one.data(), one.size()) == CString(&c, 1)) {
      piece += c;
      inPiece = true;
      continue;
    }
    closePiece();
    if (!literal.IsEmpty()) literal += u'+';
    literal += CString::Format("NCHAR(%u)", static_cast<unsigned>(c));
  }
  closePiece();
  return literal;
}

// True when the 4 or 8 bytes of a real or float are a NaN or an infinity: the server has no literal
// for either (only damage makes them).
bool NotFiniteBits(const uint8_t* bytes, size_t count) {
  if (count == 4) return (bytes[3] & 0x7F) == 0x7F && (bytes[2] & 0x80) != 0;
  if (count == 8) return (bytes[7] & 0x7F) == 0x7F && (bytes[6] & 0xF0) == 0xF0;
  return false;
}

// The bytes a real or float column's value takes, 0 for another column or a value too short.
size_t FloatingBytes(const RecordCell& cell, const _SYSCOLUMNS& column) {
  size_t count = column.m_typeId == kTypeReal ? 4 : column.m_typeId == kTypeFloat ? static_cast<uint16_t>(column.m_length) : 0;
  return (count == 4 || count == 8) && cell.length >= count ? count : 0;
}

// The stand-in of a NaN or infinite value: NULL where the column allows it, else 0.
CString NotFiniteStandIn(const _SYSCOLUMNS& column) {
  return CString(GetNullabilityText(column) == CString("Null") ? "NULL" : "0");
}

// The type a sql_variant value had, as the server writes it: the base type's name, with the declared
// length (characters for nchar/nvarchar) or precision and scale that the variant's properties hold.
CString VariantBaseType(const uint8_t* v, uint32_t valueLength) {
  const uint8_t base = v[0];
  _SYSCOLUMNS column;
  column.m_typeId = base;
  const CString name = GetTypeName(column);
  switch (base) {
    case kTypeDecimal: case kTypeNumeric:
      return name + CString::Format("(%u,%u)", static_cast<unsigned>(v[2]), static_cast<unsigned>(v[3]));
    case kTypeChar: case kTypeVarchar: case kTypeBinary: case kTypeVarbinary:
    case kTypeNchar: case kTypeNvarchar: {
      const bool wide = base == kTypeNchar || base == kTypeNvarchar;
      uint32_t declared = ReadU16(v + 2);
      // A damaged length: the value must still fit, and the type must be one the server has.
      if (declared < valueLength || declared > 8000) declared = valueLength;
      declared = wide ? declared / 2 : declared;
      return name + CString::Format("(%u)", declared == 0 ? 1u : declared);
    }
    default:
      return name;
  }
}

// A sql_variant: the value of its base type, as a literal of that type cast to the type it had, so that
// the server keeps its base type (a bare literal would come back as varchar, int or numeric); empty
// where the base type is one the formatter does not know. notFinite: a NaN or infinite real or float.
CString VariantLiteral(const uint8_t* page, const RecordCell& cell, bool* notFinite) {
  if (cell.state != RecordCell::kValue || cell.length < 2) return CString();
  const uint8_t* v = page + cell.offset;
  const uint8_t base = v[0];
  if ((base == kTypeReal || base == kTypeFloat) && NotFiniteBits(v + 2, cell.length - 2u)) {
    *notFinite = true;
    return CString();
  }
  const bool wide = base == kTypeNchar || base == kTypeNvarchar;
  const bool character = wide || base == kTypeChar || base == kTypeVarchar;
  const bool binary = base == kTypeBinary || base == kTypeVarbinary;
  const uint32_t properties = character ? 6 : (binary || base == kTypeDecimal || base == kTypeNumeric) ? 2 : 0;
  const CString text = FormatVariantValue(page, cell);
  CString literal;
  if (text.IsEmpty() && (character || binary) && cell.length == 2 + properties) {
    literal = CString(binary ? "0x" : wide ? "N''" : "''");  // the empty value
  } else if (text.IsEmpty()) {
    return CString();
  } else if (base == kTypeBit) {
    literal = text.Mid(1);  // the formatter's blank before the digit
  } else if (binary) {
    literal = CString("0x") + text;
  } else if (wide) {
    literal = UnicodeLiteral(text);
  } else {
    literal = TypedLiteral(base, text);
  }
  return CString("CAST(") + literal + " AS " + VariantBaseType(v, cell.length - 2u - properties) + ")";
}

// The literal of a value the decoder located in the row: empty when its bytes do not make a value.
CString LocatedValueLiteral(const uint8_t* page, const RecordCell& cell, const _SYSCOLUMNS& column) {
  switch (column.m_typeId) {
    case kTypeBit:
      return CString(cell.bit ? u" 1" : u" 0");
    case kTypeBinary:
    case kTypeVarbinary:
      return HexLiteral(page + cell.offset, cell.length);
    case kTypeClr:  // the type's own serialized form, which the server reads from binary
      return HexLiteral(page + cell.offset, cell.length);
    case kTypeVarchar:
      // An empty value is the empty string, not NULL.
      return QuotedLiteral(cell.length == 0 ? CString() : FormatCellValue(page, cell, column, cell.length));
    case kTypeNvarchar:
      return UnicodeLiteral(cell.length == 0 ? CString() : FormatCellValue(page, cell, column, cell.length));
    case kTypeNchar: {
      CString text = FormatCellValue(page, cell, column, column.m_length);
      return text.IsEmpty() ? CString() : UnicodeLiteral(text);
    }
    default:
      return TypedLiteral(column.m_typeId, FormatCellValue(page, cell, column, column.m_length));
  }
}
}  // namespace

// The literal of one column's value in a decoded record.
CString InsertValue(const uint8_t* page, const RecordCell& cell, const _SYSCOLUMNS& column, bool* notSaved) {
  const uint8_t type = column.m_typeId;
  auto lost = [&](const CString& literal) {
    if (notSaved) *notSaved = true;
    return literal;
  };
  if (cell.state == RecordCell::kNull) return CString("NULL");
  if (type == kTypeTimestamp) return CString("DEFAULT");  // the server fills it; a value is refused
  if (type == kTypeText) return lost(CString("''"));  // the text lies outside the row
  if (type == kTypeNtext) return lost(CString("N''"));
  if (type == kTypeImage || cell.state == RecordCell::kOffRow) return lost(StandInLiteral(column));
  if (cell.state == RecordCell::kMissing) {
    // A variable-length value left out of the record's offset array is empty (the grid shows ''); a
    // column of another type has no value there.
    if (type == kTypeVarbinary) return CString("0x");
    if (type == kTypeVarchar || type == kTypeXml) return CString("''");
    if (type == kTypeNvarchar) return CString("N''");
    return lost(StandInLiteral(column));
  }
  if (type == kTypeXml) return lost(CString("'XML-DATA'"));
  if (const size_t count = FloatingBytes(cell, column); count && NotFiniteBits(page + cell.offset, count))
    return lost(NotFiniteStandIn(column));
  if (type == kTypeSqlVariant) {
    bool notFinite = false;
    CString literal = VariantLiteral(page, cell, &notFinite);
    if (notFinite) return lost(NotFiniteStandIn(column));
    return literal.IsEmpty() ? lost(StandInLiteral(column)) : literal;
  }
  CString literal = LocatedValueLiteral(page, cell, column);
  return literal.IsEmpty() ? lost(StandInLiteral(column)) : literal;
}

void CSavingWriter::SaveTableData(const CString& path, int32_t tableId, const CString& tableName) {
  if (!g_Is2005 && !g_Is2008) return;
  m_progress.ShowPath(path);
  g_WorkIndexes.RemoveAll();
  // The rows lie in the heap's or clustered index's in-row data unit; a large-object unit may come first.
  const _SYSINDEXES* found = FindRowDataEntry(tableId);
  if (!found) return;
  g_WorkIndexes.AddTail(*found);
  const _SYSINDEXES entry = *found;
  bool hasColumns = false;
  for (const _SYSCOLUMNS& c : g_AllColumns) hasColumns = hasColumns || c.m_objectId == tableId;
  if (tableName.IsEmpty() || !hasColumns) {
    WriteLeftOutComment(path, CString("rows of ") + TableDescription(tableId, tableName),
                        CString(tableName.IsEmpty() ? "no table name" : "no columns"));
    return;
  }
  if (TableReadWithoutStoredLayout(tableId)) NoteShortfall(SaveShortfall::kTablesWithoutLayout);
  // One open script for the whole table; its lines reach the file whole (see BufferedScript.h).
  CBufferedScript script(path, &m_insertsWritten);
  m_insertsInBatch = 0;
  struct Current {
    CBufferedScript*& slot;
    ~Current() { slot = nullptr; }
  } current{m_dataScript = &script};
  try {
    WalkTableDataPages(entry, [&](int64_t page) {
      if (WriteTableRowsAsInserts(path, page, tableId, tableName) != 2) return true;
      g_RowsExpected = 0;
      g_RowsWritten = 0;
      return false;
    });
  } catch (const CFileException&) {
    NoteSaveFailure(path);  // a page that cannot be read ends this table's rows
  }
}

int CSavingWriter::WriteTableRowsAsInserts(const CString& path, int64_t page, int64_t tableId,
                                           const CString& tableName) {
  std::vector<_SYSCOLUMNS> columns;
  for (const _SYSCOLUMNS& c : g_AllColumns)
    if (c.m_objectId == tableId) columns.push_back(c);
  const RecordPlan plan = BuildRecordPlan(columns);
  const CString head = CString("Insert into ") + DelimitedObjectName(WithSchemaOf(tableId, tableName)) + " Values(";
  // The table's open script, or one of its own for a page written alone.
  std::optional<CBufferedScript> own;
  CBufferedScript* script = m_dataScript && m_dataScript->Path() == path ? m_dataScript : &own.emplace(path, &m_insertsWritten);
  CString statement;
  int contradicting = 0;
  int result = DecodePageRecords(page, plan, [&](const std::vector<RecordCell>& cells) {
    statement = head;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) statement += u',';
      bool notSaved = false;
      if (plan.places[i].kind == ColumnPlace::kNowhere) {
        // The layout tables name no place for the column (their page is lost): its value is not read.
        statement += StandInLiteral(plan.columns[i]);
        NoteShortfall(SaveShortfall::kValuesNotSaved);
        continue;
      }
      statement += InsertValue(g_PageBuffer, cells[i], plan.columns[i], &notSaved);
      if (notSaved) NoteShortfall(SaveShortfall::kValuesNotSaved);
    }
    statement += u')';
    if (m_insertsInBatch == kInsertsPerBatch) {
      script->AppendLine(CString("GO"), false);
      m_insertsInBatch = 0;
    }
    script->AppendLine(statement);
    ++m_insertsInBatch;
    return !m_progress.RowStep();
  }, &contradicting);
  if (contradicting > 0) NoteShortfall(SaveShortfall::kRecordsAgainstLayout, contradicting);
  return result == kPageQuotaReached ? 2 : 0;
}
