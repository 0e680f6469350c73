// One data page through the record decoders, the grid texts and the Insert literals, with the column
// layout of a real table whose column fields the input may damage.
//
// Input: the page's 8192 bytes (a shorter input is padded with zeros), then one byte choosing the table
// among the fixtures' tables, then any number of 4-byte column edits: column, field, 16-bit value (a
// field number of 10 to 15, modulo 16, changes nothing: the seeds carry such edits, ready to be turned on).
// The page lies in a heap block of exactly 8192 bytes, so the sanitizers see any read outside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "browser/CellText.h"
#include "browser/RecordDecoder.h"
#include "export/SavingWriter.h"
#include "platform/Pause.h"
#include "reader/Bytes.h"
#include "reader/Page.h"
#include "tests/fuzz/FixtureTables.h"

namespace {
std::vector<FixtureTable> g_Tables;

void Fail(const char* what) {
  std::fprintf(stderr, "page fuzzer: %s\n", what);
  std::abort();
}

void EditColumn(_SYSCOLUMNS& c, uint8_t field, uint16_t value) {
  const int16_t signedValue = static_cast<int16_t>(value);
  switch (field % 16) {
    case 0: c.m_typeId = static_cast<uint8_t>(value); break;
    case 1: c.m_length = signedValue; break;
    case 2: c.m_fixedOffset = signedValue; break;
    case 3: c.m_precision = static_cast<uint8_t>(value); break;
    case 4: c.m_scale = static_cast<uint8_t>(value); break;
    case 5: c.m_leafOffset = signedValue; break;
    case 6: c.m_nullBit = signedValue; break;
    case 7: c.m_bitPosition = static_cast<uint8_t>(value); break;
    case 8: c.m_hasLayout = (value & 1) != 0; break;
    case 9: c.m_columnId = signedValue; break;
    default: break;
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetPacing(false);
  g_Tables = CollectFixtureTables(1);
  if (g_Tables.empty()) Fail("no fixture table found");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> page(new uint8_t[kPageSize]());
  std::memcpy(page.get(), data, size < kPageSize ? size : kPageSize);
  const uint8_t* trailer = size > kPageSize ? data + kPageSize : nullptr;
  const size_t trailerSize = trailer ? size - kPageSize : 0;

  const FixtureTable& table = g_Tables[trailer ? trailer[0] % g_Tables.size() : 0];
  std::vector<_SYSCOLUMNS> columns = table.columns;
  for (size_t at = 1; at + 4 <= trailerSize; at += 4)
    EditColumn(columns[trailer[at] % columns.size()], trailer[at + 1], ReadU16(trailer + at + 2));
  const RecordPlan plan = table.file2000 ? BuildRecordPlan2000(columns) : BuildRecordPlan(columns);
  if (plan.places.size() != plan.columns.size()) Fail("a plan column without a place");

  const uint32_t slots = ReadU16(page.get() + kHeaderSlotCount);
  std::vector<RecordCell> cells;
  for (uint32_t k = 0; k < slots && k < static_cast<uint32_t>(kMaxSlots); ++k) {
    const uint16_t offset = ReadU16(page.get() + kPageSize - 2 - 2 * k);
    if (offset == 0 || !RecordFits(offset, 4) || !IsDecodableRecordStatus(page[offset])) continue;
    if (!DecodeRecord(page.get(), offset, plan, cells)) continue;
    if (cells.size() != plan.columns.size()) Fail("a record with another number of cells than columns");
    for (size_t c = 0; c < cells.size(); ++c) {
      const RecordCell& cell = cells[c];
      if ((cell.state == RecordCell::kValue || cell.state == RecordCell::kOffRow) &&
          static_cast<uint32_t>(cell.offset) + cell.length > static_cast<uint32_t>(kPageSize))
        Fail("a cell outside the page");
      if (table.file2000) {
        GridCellText2000(page.get(), cell, plan.columns[c]);
      } else {
        GridCellText(page.get(), cell, plan.columns[c]);
        InsertValue(page.get(), cell, plan.columns[c]);  // 2000 files have no data scripts
      }
    }
  }
  return 0;
}
