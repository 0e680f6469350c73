/*
 * Turns the raw bytes of a data record into cells in two stages. First a plan is built from the
 * table's columns: by the layouts stored in the file, by the 2000 offsets, or by packing the
 * columns in id order. DecodeRecord then applies the plan to a record, checks the record's own
 * offsets before using them, and reports page offsets and lengths instead of copying values. The
 * plan's places and the resulting cells both follow the order of its columns, so the index k means
 * the same column in all three lists.
 */
#include "browser/RecordDecoder.h"

#include <algorithm>

#include "reader/Bytes.h"
#include "reader/Page.h"
#include "browser/ColumnTypeIds.h"

namespace {
constexpr uint8_t kHasNullBitmap = 0x10;
constexpr uint8_t kHasVariablePart = 0x20;
constexpr uint8_t kKindMask = 0x0E;
constexpr uint8_t kGhostData = 0x0C;
constexpr uint8_t kForwardingStub = 0x04;
constexpr uint16_t kOffRowFlag = 0x8000;

void SortByColumnId(std::vector<_SYSCOLUMNS>& columns) {
  // Stable, so columns with equal ids keep the order in which they were given.
  std::stable_sort(columns.begin(), columns.end(),
                   [](const _SYSCOLUMNS& a, const _SYSCOLUMNS& b) { return a.m_columnId < b.m_columnId; });
}

// Without the test, the -1 of a "max" column would become 65535 in the cast.
uint16_t DeclaredLength(const _SYSCOLUMNS& c) { return c.m_length > 0 ? static_cast<uint16_t>(c.m_length) : 0; }

// The plan of a 2005/2008 table whose layout the file did not give: columns in column-id order.
void PlanInColumnOrder(RecordPlan& plan) {
  // The bit columns are counted ahead because the first one reserves the shared bytes for all of
  // them.
  int bitColumns = 0;
  for (const _SYSCOLUMNS& c : plan.columns)
    if (c.m_typeId == kTypeBit) ++bitColumns;
  uint32_t fixed = 4;
  uint16_t variable = 0;
  int bitIndex = 0;
  uint32_t bitBytesAt = 0;
  // For a 4-byte int, a bit, a 2-byte smallint and a varchar, the int gets offset 4, the bit's
  // byte 8 and the smallint 9; the varchar becomes variable column 0 and the fixed part ends at
  // 11.
  for (const _SYSCOLUMNS& c : plan.columns) {
    ColumnPlace p;
    p.nullBit = c.m_columnId;
    if (IsVariableLengthType(c)) {
      p.kind = ColumnPlace::kVariable;
      p.varIndex = variable++;
    } else if (c.m_typeId == kTypeBit) {
      if (bitIndex == 0) {
        bitBytesAt = fixed;
        fixed += static_cast<uint32_t>((bitColumns + 7) / 8);
      }
      p.kind = ColumnPlace::kBit;
      // With 9 bit columns two bytes are reserved, and the ninth (bitIndex 8) lands in bit 0 of
      // the second byte.
      p.offset = static_cast<uint16_t>(std::min<uint32_t>(bitBytesAt + bitIndex / 8, 0xFFFF));
      p.bit = static_cast<uint8_t>(bitIndex % 8);
      ++bitIndex;
    } else {
      p.kind = ColumnPlace::kFixed;
      // Held at 0xFFFF so that a very wide table cannot wrap round to a small offset that looks
      // valid; no record's fixed part reaches that far, so decoding refuses it.
      p.offset = static_cast<uint16_t>(std::min<uint32_t>(fixed, 0xFFFF));
      p.length = DeclaredLength(c);
      fixed += p.length;
    }
    plan.places.push_back(p);
  }
  plan.assumed = true;
  // Kept at full width, unlike the offsets, since it is compared with the end that each record
  // states.
  plan.assumedFixedEnd = fixed;
}

void PlanFromLayouts(RecordPlan& plan) {
  for (const _SYSCOLUMNS& c : plan.columns) {
    ColumnPlace p;
    if (c.m_hasLayout) {
      p.nullBit = c.m_nullBit;
      if (c.m_leafOffset < 0) {
        p.kind = ColumnPlace::kVariable;
        // Leaf offset -1 gives variable column 0, and -3 gives 2.
        p.varIndex = static_cast<uint16_t>(-static_cast<int32_t>(c.m_leafOffset) - 1);
      } else if (c.m_typeId == kTypeBit) {
        p.kind = ColumnPlace::kBit;
        p.offset = static_cast<uint16_t>(c.m_leafOffset);
        p.bit = static_cast<uint8_t>(c.m_bitPosition & 7);
      } else {
        p.kind = ColumnPlace::kFixed;
        p.offset = static_cast<uint16_t>(c.m_leafOffset);
        p.length = DeclaredLength(c);
      }
    }
    // A column without a layout is pushed too, as kNowhere, or the places after it would shift to
    // the wrong columns.
    plan.places.push_back(p);
  }
}
}  // namespace

bool IsVariableLengthType(const _SYSCOLUMNS& c) {
  switch (c.m_typeId) {
    case kTypeVarchar: case kTypeNvarchar: case kTypeXml: case kTypeVarbinary: case kTypeSqlVariant:
    case kTypeText: case kTypeNtext: case kTypeImage: case kTypeClr:
      return true;
    default:
      return c.m_length == -1;
  }
}

RecordPlan BuildRecordPlan(std::vector<_SYSCOLUMNS> columns) {
  RecordPlan plan;
  // Sorting has to come before planning, because PlanInColumnOrder hands out offsets in list
  // order.
  SortByColumnId(columns);
  plan.columns = std::move(columns);
  bool anyLayout = std::any_of(plan.columns.begin(), plan.columns.end(),
                               [](const _SYSCOLUMNS& c) { return c.m_hasLayout; });
  if (anyLayout)
    PlanFromLayouts(plan);
  else
    PlanInColumnOrder(plan);
  return plan;
}

RecordPlan BuildRecordPlan2000(std::vector<_SYSCOLUMNS> columns) {
  RecordPlan plan;
  plan.file2000 = true;
  // No sort is needed here: each place comes from the column's own offset, not from its position
  // in the list.
  plan.columns = std::move(columns);
  for (const _SYSCOLUMNS& c : plan.columns) {
    ColumnPlace p;
    p.nullBit = c.m_columnId;
    if (c.m_fixedOffset > 0 && c.m_typeId == kTypeBit) {
      p.kind = ColumnPlace::kBit;
      p.offset = static_cast<uint16_t>(c.m_fixedOffset);
      p.bit = static_cast<uint8_t>(c.m_bitPosition & 7);
    } else if (c.m_fixedOffset > 0) {
      p.kind = ColumnPlace::kFixed;
      p.offset = static_cast<uint16_t>(c.m_fixedOffset);
      p.length = DeclaredLength(c);
    } else {
      // Variable column number -offset - 1 (an offset of 0 gives a number no record has).
      p.kind = ColumnPlace::kVariable;
      // Offset -1 gives 0 and -2 gives 1. Offset 0 gives -1, which the cast turns into 65535; that
      // is beyond every end list, so the cell stays kMissing.
      p.varIndex = static_cast<uint16_t>(-static_cast<int32_t>(c.m_fixedOffset) - 1);
    }
    plan.places.push_back(p);
  }
  return plan;
}

bool IsDecodableRecordStatus(uint8_t status) {
  if (status == 0) return false;
  // The mask drops the flag bits: 0x30 leaves kind 0 and is decoded, while 0x3C leaves 0x0C, a
  // ghost, and is not.
  uint8_t kind = status & kKindMask;
  return kind != kGhostData && kind != kForwardingStub;
}

bool RecordContradictsPlan(const uint8_t* page, uint32_t recordOffset, const RecordPlan& plan) {
  if (!plan.assumed || !RecordFits(recordOffset, 4)) return false;
  const ByteSpan rec{page + recordOffset, static_cast<size_t>(kPageSize) - recordOffset};
  const uint32_t fixedEnd = rec.U16(2);
  if (!rec.Has(fixedEnd, 2)) return false;  // undecodable, not a contradiction
  // Either difference is enough. Under an assumed plan this also refuses a record written with
  // fewer columns than the table has now.
  return fixedEnd != plan.assumedFixedEnd || rec.I16(fixedEnd) != static_cast<int64_t>(plan.columns.size());
}

bool DecodeRecord(const uint8_t* page, uint32_t recordOffset, const RecordPlan& plan,
                  std::vector<RecordCell>& cells) {
  if (!RecordFits(recordOffset, 4)) return false;
  if (RecordContradictsPlan(page, recordOffset, plan)) return false;
  // Every offset below is from the record's start and must stay inside the rest of the page.
  const ByteSpan rec{page + recordOffset, static_cast<size_t>(kPageSize) - recordOffset};
  const uint8_t status = rec.U8(0);
  const uint32_t fixedEnd = rec.U16(2);
  // An end below 4 would fall inside the record's header, and the two bytes at the end must exist
  // because they hold the column count.
  if (fixedEnd < 4 || !rec.Has(fixedEnd, 2)) return false;
  const int32_t columnCount = rec.I16(fixedEnd);
  if (columnCount < 1) return false;

  uint32_t at = fixedEnd + 2;
  const uint8_t* nullBitmap = nullptr;
  uint32_t nullBytes = 0;
  if (status & kHasNullBitmap) {
    // Rounded up to whole bytes: 8 columns need 1 byte, 9 need 2.
    nullBytes = static_cast<uint32_t>((columnCount + 7) / 8);
    if (!rec.Has(at, nullBytes)) return false;
    nullBitmap = rec.data + at;
    at += nullBytes;
  }

  // The variable columns' ends: an entry of 0 ends the list (it and the later ones are not used).
  uint16_t ends[kPageSize / 2];
  uint32_t endCount = 0;
  uint32_t dataStart = at;
  if (status & kHasVariablePart) {
    if (!rec.Has(at, 2)) return false;
    const int32_t varCount = rec.I16(at);
    if (varCount < 0 || (plan.file2000 && varCount < 1)) return false;
    at += 2;
    // This also bounds the loop below: two-byte entries that fit in the page number fewer than the
    // 4096 that ends can hold.
    if (!rec.Has(at, 2u * static_cast<uint32_t>(varCount))) return false;
    // The values start after the whole array, even when an entry of 0 ends the list early.
    dataStart = at + 2u * static_cast<uint32_t>(varCount);
    uint32_t previous = dataStart;
    for (int32_t j = 0; j < varCount; ++j) {
      uint16_t entry = rec.U16(at + 2u * j);
      if (entry == 0) break;
      uint32_t end = entry & ~kOffRowFlag;
      // Ends that do not decrease keep every end - start below from going negative. With data at
      // 20 and ends 25, 25 and 30, the lengths are 5, 0 and 5.
      if (end < previous || end > rec.size) return false;  // out of order or outside the page
      // Stored with its flag bit, which later tells an off-row pointer from a value.
      ends[endCount++] = entry;
      previous = end;
    }
  }

  // Resets each cell to kMissing, so a vector reused from the previous record carries nothing
  // over.
  cells.assign(plan.places.size(), RecordCell());
  for (size_t k = 0; k < plan.places.size(); ++k) {
    const ColumnPlace& p = plan.places[k];
    RecordCell& cell = cells[k];
    if (p.kind == ColumnPlace::kNowhere) continue;
    if (p.nullBit >= 1) {
      // A null bit beyond the record's column count: the column was added after the record was written.
      if (p.nullBit > columnCount) { cell.state = RecordCell::kNull; continue; }
      // Null bit 10 becomes bit 9, which is bit 1 of bitmap byte 1. A record without a bitmap has
      // no NULLs among the columns it counts.
      uint32_t bit = static_cast<uint32_t>(p.nullBit - 1);
      if (nullBitmap && (nullBitmap[bit / 8] >> (bit % 8)) & 1) { cell.state = RecordCell::kNull; continue; }
    }
    switch (p.kind) {
      case ColumnPlace::kFixed:
        // The value must lie between the header and the column count; if not, the whole record is
        // refused, not just this cell.
        if (p.offset < 4 || p.offset + static_cast<uint32_t>(p.length) > fixedEnd) return false;
        cell.state = RecordCell::kValue;
        cell.offset = static_cast<uint16_t>(recordOffset + p.offset);
        cell.length = p.length;
        break;
      case ColumnPlace::kBit:
        if (p.offset < 4 || p.offset >= fixedEnd) return false;
        cell.state = RecordCell::kValue;
        cell.offset = static_cast<uint16_t>(recordOffset + p.offset);
        cell.length = 1;
        // The bit is extracted here, as offset and length can name no more than the byte it
        // shares.
        cell.bit = static_cast<uint8_t>((rec.data[p.offset] >> (p.bit & 7)) & 1);
        break;
      case ColumnPlace::kVariable: {
        if (p.varIndex >= endCount) break;  // no end offset: stays kMissing
        uint32_t start = p.varIndex == 0 ? dataStart : (ends[p.varIndex - 1] & ~kOffRowFlag);
        uint32_t end = ends[p.varIndex] & ~kOffRowFlag;
        cell.state = (ends[p.varIndex] & kOffRowFlag) ? RecordCell::kOffRow : RecordCell::kValue;
        cell.offset = static_cast<uint16_t>(recordOffset + start);
        cell.length = static_cast<uint16_t>(end - start);
        break;
      }
      case ColumnPlace::kNowhere:
        break;
    }
  }
  return true;
}
