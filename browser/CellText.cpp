#include "browser/CellText.h"

#include <cstring>
#include <memory>

#include "browser/ColumnTypeIds.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"

namespace {
// The zero-filled copy a value is handed to the formatter in: longer than any value, since the formatter
// may read up to a declared length past the bytes of a short value and must find zeros there. It says
// how long it is, so that a damaged declared length never reads past it. One per thread, reused; its
// bytes are on the heap, where the sanitizer build sees a read past its end.
constexpr size_t kValueCopySize = kPageSize + 16;

uint8_t* ValueCopyArea() {
  thread_local std::unique_ptr<uint8_t[]> area(new uint8_t[kValueCopySize]());
  return area.get();
}

CString FormatBytes(const uint8_t* bytes, uint32_t count, const _SYSCOLUMNS& column, int64_t length) {
  if (count > kPageSize) count = kPageSize;
  // A value as long as both its given and its declared length holds every byte the formatter may read
  // (no type reads more than those): it needs no zeros after it and is read where it lies.
  if (length >= 0 && static_cast<uint64_t>(length) <= count && static_cast<uint16_t>(column.m_length) <= count)
    return CMdf_Repair::FormatColumnValueOf(bytes, length, column, count);
  uint8_t* copy = ValueCopyArea();
  std::memcpy(copy, bytes, count);
  CString text = CMdf_Repair::FormatColumnValueOf(copy, length, column, kValueCopySize);
  std::memset(copy, 0, count);
  return text;
}

// Bytes of base-type properties between the version byte and the value of a sql_variant.
int VariantPropertyBytes(uint8_t baseType) {
  switch (baseType) {
    case kTypeDecimal: case kTypeNumeric: case kTypeBinary: case kTypeVarbinary:
      return 2;
    case kTypeChar: case kTypeVarchar: case kTypeNchar: case kTypeNvarchar:
      return 6;
    case kTypeTinyInt: case kTypeSmallInt: case kTypeInt: case kTypeBigInt: case kTypeReal: case kTypeFloat:
    case kTypeMoney: case kTypeSmallMoney: case kTypeDateTime: case kTypeSmallDateTime:
    case kTypeUniqueIdentifier: case kTypeBit:
      return 0;
    default:
      return -1;  // not shown
  }
}
}  // namespace

CString FormatCellValue(const uint8_t* page, const RecordCell& cell, const _SYSCOLUMNS& column, int64_t length) {
  if (cell.state != RecordCell::kValue) return CString();
  return FormatBytes(page + cell.offset, cell.length, column, length);
}

CString FormatVariantValue(const uint8_t* page, const RecordCell& cell) {
  if (cell.state != RecordCell::kValue || cell.length < 2) return CString();
  const uint8_t* v = page + cell.offset;
  const uint8_t baseType = v[0];
  const int properties = VariantPropertyBytes(baseType);
  if (properties < 0 || cell.length < 2 + properties) return CString();
  const uint32_t valueLength = cell.length - 2u - static_cast<uint32_t>(properties);
  _SYSCOLUMNS base;
  base.m_typeId = baseType;
  base.m_length = static_cast<int16_t>(valueLength);
  if (baseType == kTypeDecimal || baseType == kTypeNumeric) {
    base.m_precision = v[2];
    base.m_scale = v[3];
  }
  if (baseType == kTypeVarbinary) base.m_typeId = kTypeBinary;  // shown as its hexadecimal digits
  if (baseType == kTypeBit) return CString(v[2] ? u" 1" : u" 0");
  return FormatBytes(v + 2 + properties, valueLength, base, valueLength);
}

CString GridCellText(const uint8_t* page, const RecordCell& cell, const _SYSCOLUMNS& column) {
  if (cell.state == RecordCell::kNull) return CString(u"NULL");
  if (cell.state != RecordCell::kValue) return CString();  // not located, or stored outside the row
  // An empty variable-length value has no bytes to show.
  if (cell.length == 0 && IsVariableLengthType(column)) return CString();
  switch (column.m_typeId) {
    case kTypeVarchar:
    case kTypeNvarchar:
      return FormatCellValue(page, cell, column, cell.length);
    case kTypeXml:
      return CString(u"XML-DATA");
    case kTypeVarbinary:
      return CString(u"VarBinaryData");
    case kTypeSqlVariant:
      return FormatVariantValue(page, cell);
    case kTypeText:
    case kTypeNtext:
    case kTypeImage:
    case kTypeTime:
      return CString();
    case kTypeTimestamp:
      return CString(u"BINARY - DATA");
    case kTypeBit:
      return CString(cell.bit ? u" 1" : u" 0");
    default:
      return FormatCellValue(page, cell, column, column.m_length);
  }
}

CString GridCellText2000(const uint8_t* page, const RecordCell& cell, const _SYSCOLUMNS& column) {
  if (cell.state == RecordCell::kNull) return CString(u"NULL");
  if (cell.state == RecordCell::kMissing) return CString();
  if (IsTextPointerType(column.m_typeId)) return CString(u"Text/Image Data");
  if (cell.state != RecordCell::kValue) return CString();
  if (column.m_fixedOffset > 0 && column.m_typeId == kTypeBit) {
    // Bit columns share their bytes: the column's own bit, as a byte of its own, is its value.
    const uint8_t own = cell.bit;
    return CMdf_Repair::FormatColumnValueOf(&own, 1, column, 1);
  }
  if (column.m_fixedOffset > 0) return FormatCellValue(page, cell, column, column.m_length);
  return cell.length == 0 ? CString() : FormatCellValue(page, cell, column, cell.length);
}
