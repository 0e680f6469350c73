/*
 * Turns record bytes into column ranges and text: LocateVariableColumns finds the end-offset
 * array, Column derives one column's range from it, and ReadUtf16Text can decode that range.
 */
#include "reader/CatalogueRecord.h"

bool ReadUtf16Text(const ByteSpan& record, long offset, long byteCount, CString& out, long maxBytes) {
  out.Empty();
  // Negatives are refused before the size_t casts, which would make them huge.
  if (offset < 0 || byteCount < 0 || byteCount > maxBytes) return false;
  if (!record.Has(static_cast<size_t>(offset), static_cast<size_t>(byteCount))) return false;
  std::u16string text;
  text.reserve(static_cast<size_t>(byteCount / 2));
  for (long i = 0; i + 1 < byteCount; i += 2) text += static_cast<char16_t>(record.U16(static_cast<size_t>(offset + i)));
  out = CString(std::move(text));
  return true;
}

bool LocateVariableColumns(const ByteSpan& record, uint32_t fixedEnd, VariableColumns& out) {
  if (!record.Has(fixedEnd, 2)) return false;
  uint32_t columns = record.U16(fixedEnd);
  // The bitmap rounds up to whole bytes: fixedEnd 20 with 10 columns gives 20 + 2 + 2 = 24.
  uint32_t at = fixedEnd + 2 + (columns + 7) / 8;
  if (!record.Has(at, 2)) return false;
  out.count = record.U16(at);
  out.offsetsAt = at + 2;
  out.dataStart = out.offsetsAt + 2u * out.count;
  return record.Has(out.offsetsAt, 2u * out.count);
}

// Call only after LocateVariableColumns succeeded on the same record; that call bounds-checks the
// offset array.
bool VariableColumns::Column(const ByteSpan& record, uint16_t k, uint32_t& start, uint32_t& end) const {
  if (k >= count) return false;
  // The top bit of an end offset marks a column stored off the row; the position is the low 15 bits.
  start = k == 0 ? dataStart : (record.U16(offsetsAt + 2u * (k - 1)) & 0x7FFF);
  end = record.U16(offsetsAt + 2u * k) & 0x7FFF;
  // An empty column (end equal to start) passes; a start before dataStart would take offsets for
  // data.
  if (end < start || start < dataStart) return false;
  return record.Has(start, end - start);
}
