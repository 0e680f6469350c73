// Taking a data record apart: where each column's value lies in the record, whether it is NULL, and
// which records of a page are decoded at all. Shared by the record grid and the table data export:
// both turn the cells found here into their own texts.
//
// Record layout (offsets from the record's first byte, little-endian):
//   0  status byte A: 0x10 null bitmap present, 0x20 variable part present, bits 1-3 the record kind
//   2  F, the end of the fixed part (where the column count lies)
//   4  the fixed-length values
//   F  C, the column count when the record was written; F+2 the null bitmap, ceil(C/8) bytes
//   then V, the variable-column count, and V end offsets (bit 15: the value lies outside the row and
//   the bytes here are a pointer to it); variable column j runs from the end of column j-1 (column 0
//   from the end of the offset array) to its own end.
// Every byte read lies inside the 8192-byte page; a record whose fields point outside it, or whose
// pieces contradict each other, is undecodable and skipped as a whole.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/List.h"
#include "reader/Catalogue.h"

// Where one column's value is found.
struct ColumnPlace {
  enum Kind : uint8_t {
    kFixed,     // length bytes at offset from the record's start
    kBit,       // bit `bit` of the byte at offset (2005/2008 packed bits)
    kVariable,  // variable column number varIndex (0-based)
    kNowhere,   // the record does not store the column (e.g. a computed column): no value
  };
  Kind kind = kNowhere;
  uint16_t offset = 0;
  uint16_t length = 0;
  uint16_t varIndex = 0;
  uint8_t bit = 0;
  int16_t nullBit = 0;  // 1-based bit of the null bitmap; 0: the column has none
};

// The columns of one table in column-id order and where each lies; built once per table (or page).
struct RecordPlan {
  std::vector<_SYSCOLUMNS> columns;
  std::vector<ColumnPlace> places;  // one per column
  bool file2000 = false;            // 2000 rules: a variable-column count below 1 makes a record undecodable
  // Set when the file gave no layout and the columns are assumed in column-id order. A record whose
  // fixed part does not end at assumedFixedEnd, or whose column count is not the number of columns,
  // shows the assumption wrong: its values would stand in the wrong columns.
  bool assumed = false;
  uint32_t assumedFixedEnd = 0;
};

// Builds the plan of a 2005/2008 table from its columns (any order; sorted here by column id). Uses the
// file's column layouts (_SYSCOLUMNS::m_hasLayout) when any column has one; a column without one then
// has no place. Without layouts the columns are taken in column-id order: fixed values one after the
// other from offset 4, the bit columns packed into shared bytes where the first bit column stands, the
// variable-length types in order, the null bit of a column being its column id.
RecordPlan BuildRecordPlan(std::vector<_SYSCOLUMNS> columns);
// Builds the plan of a 2000 table: fixed values at the catalogue's offsets (a bit column's bit at its
// catalogue bit position in the byte it shares), variable columns by their catalogue number, the null
// bit of a column being its column id. The columns stay in the order given.
RecordPlan BuildRecordPlan2000(std::vector<_SYSCOLUMNS> columns);

// True for the variable-length types (and every type declared with length -1, "max").
bool IsVariableLengthType(const _SYSCOLUMNS& column);

// One column's value in one record.
struct RecordCell {
  enum State : uint8_t {
    kMissing,  // no value could be located (no end offset for it, no place)
    kNull,     // NULL, or the column did not exist yet when the record was written
    kValue,    // length bytes at page offset `offset` (length may be 0: an empty value)
    kOffRow,   // the value lies outside the row; offset/length give the in-row pointer bytes
  };
  State state = kMissing;
  uint16_t offset = 0;
  uint16_t length = 0;
  uint8_t bit = 0;  // kBit places: the value 0 or 1
};

// A page's status byte test: false for an empty slot (status 0), a ghost data record, and a forwarding
// stub (which only points at the row kept on another page of the same table).
bool IsDecodableRecordStatus(uint8_t status);

// True when the plan is assumed and the record at recordOffset of page shows it wrong (see RecordPlan).
bool RecordContradictsPlan(const uint8_t* page, uint32_t recordOffset, const RecordPlan& plan);

// Decodes the record at recordOffset of page (8192 bytes) into one cell per plan column. False when the
// record is undecodable or contradicts the plan; cells are then unspecified.
bool DecodeRecord(const uint8_t* page, uint32_t recordOffset, const RecordPlan& plan,
                  std::vector<RecordCell>& cells);
