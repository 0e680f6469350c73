// Reads where each user-table column lies in its records from the file's own column-layout tables.
//
// A record does not keep its columns in column-id order: the clustered-key columns come first, a
// non-unique clustered index adds a hidden uniquifier, a dropped column keeps its bytes. The layout
// tables say, per rowset and column, the leaf offset (a byte offset in the fixed part, or -n for the
// n-th variable column), the null bit and, for bit columns, the bit inside the shared byte.
//   2008: the system table with object id 3, one row per rowset column.
//   2005: object id 4 (rowset column -> internal column id) joined with object id 13 (internal column
//         -> offset, null bit, bit position).
// The table's heap or clustered rowset comes from sysrowsets (object id 5). All pages are found by a
// scan of the page headers, as the catalogue's other system tables are.
#include "reader/ColumnLayout.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"

namespace {
constexpr int32_t kLayoutObject2008 = 3;
constexpr int32_t kRowsetColumnsObject2005 = 4;
constexpr int32_t kRowsetsObject = 5;
constexpr int32_t kHobtColumnsObject2005 = 13;
constexpr uint8_t kDataPage = 1;

struct Layout {
  int16_t leafOffset = 0;
  int16_t nullBit = 0;
  uint8_t bitPosition = 0;
};

}  // namespace

struct ColumnLayoutReader::Tables {
  std::map<int32_t, uint64_t> tableRowset;                          // table id -> heap/clustered rowset
  std::map<std::pair<uint64_t, int32_t>, Layout> layout;            // (rowset, column id) -> layout
  std::map<std::pair<uint64_t, int32_t>, int32_t> internalColumn;   // 2005: (rowset, column id) -> internal id
  std::map<std::pair<uint64_t, int32_t>, Layout> internalLayout;    // 2005: (rowset, internal id) -> layout
};

namespace {
using LayoutTables = ColumnLayoutReader::Tables;

// Calls visit(record) for every live primary data record of the page; record spans from the record's
// first byte to the end of the page, and at least its fixed part lies inside it.
template <typename Visit>
void ForEachDataRecord(const uint8_t* page, Visit visit) {
  uint32_t count = ReadU16(page + kHeaderSlotCount);
  if (count > static_cast<uint32_t>(kMaxSlots)) count = kMaxSlots;
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t offset = ReadU16(page + kPageSize - 2 - 2 * k);
    if (!RecordFits(offset, 4)) continue;
    uint8_t status = page[offset];
    if (status == 0 || (status & 0x0E) != 0) continue;  // only primary records, no ghosts
    ByteSpan record{page + offset, static_cast<size_t>(kPageSize - offset)};
    uint16_t fixedEnd = record.U16(2);
    if (fixedEnd < 4 || !record.Has(fixedEnd, 2)) continue;
    record.size = fixedEnd;  // every field read below lies in the fixed part
    visit(record);
  }
}

void ParseLayoutPage(const uint8_t* page, int32_t objectId, LayoutTables& t) {
  ForEachDataRecord(page, [&](const ByteSpan& r) {
    switch (objectId) {
      case kRowsetsObject: {
        if (!r.Has(17, 4)) return;
        int32_t table = r.I32(13);
        int32_t indexId = r.I32(17);
        if (indexId == 0 || indexId == 1) t.tableRowset.emplace(table, r.U64(4));  // the first one wins
        return;
      }
      case kLayoutObject2008: {
        if (!r.Has(52, 2)) return;
        Layout l;
        l.leafOffset = static_cast<int16_t>(r.U32(44) & 0xFFFF);
        l.nullBit = r.I16(48);
        l.bitPosition = static_cast<uint8_t>(r.I16(52));
        t.layout.emplace(std::make_pair(r.U64(4), r.I32(12)), l);
        return;
      }
      case kRowsetColumnsObject2005:
        if (!r.Has(16, 4)) return;
        t.internalColumn.emplace(std::make_pair(r.U64(4), r.I32(12)), r.I32(16));
        return;
      case kHobtColumnsObject2005: {
        if (!r.Has(37, 2)) return;
        Layout l;
        l.leafOffset = r.I16(31);
        l.bitPosition = r.U8(35);
        l.nullBit = r.I16(37);
        t.internalLayout.emplace(std::make_pair(r.U64(4), r.I32(12)), l);
        return;
      }
      default:
        return;
    }
  });
}

bool WantedObject(int32_t objectId) {
  if (objectId == kRowsetsObject) return true;
  if (g_Is2008) return objectId == kLayoutObject2008;
  return objectId == kRowsetColumnsObject2005 || objectId == kHobtColumnsObject2005;
}

}  // namespace

ColumnLayoutReader::ColumnLayoutReader() : m_tables(std::make_unique<Tables>()) {}
ColumnLayoutReader::~ColumnLayoutReader() = default;

void ColumnLayoutReader::OfferPage(const uint8_t* page) {
  if (!g_Is2005 && !g_Is2008) return;
  if (page[kHeaderPageType] != kDataPage) return;
  int32_t objectId = ReadI32(page + kHeaderObjectId);
  if (!WantedObject(objectId)) return;
  uint8_t copy[kPageSize];
  std::copy(page, page + kPageSize, copy);
  RepairTornPage(copy);  // the slot array lies in the last sector
  ParseLayoutPage(copy, objectId, *m_tables);
}

void ColumnLayoutReader::Apply() {
  for (_SYSCOLUMNS& c : g_AllColumns) {
    c.m_leafOffset = 0;
    c.m_nullBit = 0;
    if (!g_Is2000) c.m_bitPosition = 0;  // a 2000 column's comes from syscolumns
    c.m_hasLayout = false;
  }
  if (!g_Is2005 && !g_Is2008) return;

  LayoutTables& t = *m_tables;
  if (g_Is2005) {
    for (const auto& [key, internal] : t.internalColumn) {
      auto found = t.internalLayout.find(std::make_pair(key.first, internal));
      if (found != t.internalLayout.end()) t.layout.emplace(key, found->second);
    }
  }
  for (_SYSCOLUMNS& c : g_AllColumns) {
    auto rowset = t.tableRowset.find(static_cast<int32_t>(c.m_objectId));
    if (rowset == t.tableRowset.end()) continue;
    auto found = t.layout.find(std::make_pair(rowset->second, static_cast<int32_t>(c.m_columnId)));
    if (found == t.layout.end()) continue;
    // A leaf offset of 0 or a null bit below 1 names no place in a record: treat as not read.
    if (found->second.leafOffset == 0 || found->second.nullBit < 1) continue;
    c.m_leafOffset = found->second.leafOffset;
    c.m_nullBit = found->second.nullBit;
    c.m_bitPosition = found->second.bitPosition;
    c.m_hasLayout = true;
  }
}

const char kReadWithoutLayoutClause[] =
    "%d table(s) were read without their stored column layout, so their values may stand in the wrong columns";

bool TableReadWithoutStoredLayout(int64_t tableId) {
  if (!g_Is2005 && !g_Is2008) return false;
  bool hasColumns = false;
  for (const _SYSCOLUMNS& c : g_AllColumns) {
    if (c.m_objectId != tableId) continue;
    if (c.m_hasLayout) return false;
    hasColumns = true;
  }
  return hasColumns;
}

int TablesReadWithoutStoredLayout() {
  if (!g_Is2005 && !g_Is2008) return 0;
  std::unordered_map<int64_t, bool> anyLayout;  // table -> one of its columns has its place
  for (const _SYSCOLUMNS& c : g_AllColumns) anyLayout[c.m_objectId] |= c.m_hasLayout;
  // Only tables whose rows can be read at all: a heap or clustered in-row unit with a first IAM page.
  std::unordered_map<int64_t, bool> hasRowData;
  for (const _SYSINDEXES& e : g_AllIndexes)
    if ((e.m_indexId == 0 || e.m_indexId == 1) && e.m_firstIamPage > 0 && e.m_allocUnitType == 1)
      hasRowData[e.m_objectId] = true;
  int count = 0;
  for (const _SYSOBJECTS& t : g_UserTables) {
    auto found = anyLayout.find(t.m_objectId);
    if (found != anyLayout.end() && !found->second && hasRowData.count(t.m_objectId)) {
      ++count;
      found->second = true;  // a table listed twice is counted once
    }
  }
  return count;
}
