// Helpers shared by the system-table parsers: a record of g_PageBuffer as a bounds-checked span, the
// variable-length column of a record, and UTF-16 names. Every helper stays inside the page: a slot offset,
// end offset or length that points outside it yields nothing.
#pragma once

#include <cstdint>

#include "framework/String.h"
#include "reader/Bytes.h"
#include "reader/Page.h"

// The bytes from a record's start to the end of the page buffer; empty for an offset inside the header
// or past the page.
inline ByteSpan RecordAt(uint32_t slotOffset) {
  if (!RecordFits(slotOffset, 1)) return ByteSpan{};
  return ByteSpan{g_PageBuffer + slotOffset, static_cast<size_t>(kPageSize - slotOffset)};
}

// The page header's object id and page type of the page in g_PageBuffer.
inline int32_t BufferedPageObjectId() { return ReadI32(g_PageBuffer + kHeaderObjectId); }
inline uint8_t BufferedPageType() { return g_PageBuffer[kHeaderPageType]; }

// Longest name the catalogue keeps, in bytes (128 UTF-16 units).
constexpr long kMaxNameBytes = 256;

// UTF-16 text of byteCount bytes at offset of the record, taken as stored; an odd count drops the last
// byte. False when the bytes do not lie wholly inside the record or exceed maxBytes.
bool ReadUtf16Text(const ByteSpan& record, long offset, long byteCount, CString& out,
                   long maxBytes = kMaxNameBytes);

// Where the variable-length columns of a record lie: the column count at fixedEnd, the null bitmap, the
// variable-column count and its end offsets. False when any of it lies outside the record.
struct VariableColumns {
  uint16_t count = 0;        // variable-column count
  uint32_t dataStart = 0;    // first byte after the end-offset array
  // Start and end (exclusive) of variable column k (0-based); false when it lies outside the record or
  // its end is before its start.
  bool Column(const ByteSpan& record, uint16_t k, uint32_t& start, uint32_t& end) const;
  uint32_t offsetsAt = 0;    // record offset of the end-offset array
};
bool LocateVariableColumns(const ByteSpan& record, uint32_t fixedEnd, VariableColumns& out);
