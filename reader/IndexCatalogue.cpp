// The index catalogue: sysindexes of 2000 files; sysidxstats joined with sysrowsets and sysallocunits of
// 2005/2008 files. Fills g_AllIndexes and g_TableIndexes.
#include "reader/AnalysisSteps.h"
#include <unordered_map>
#include <vector>

#include "reader/CatalogueRecord.h"
#include "reader/ListLookup.h"
#include "reader/MdfRepair.h"

namespace {
constexpr uint8_t kGhostRecord = 0x1C;
constexpr int16_t kTextImageIndexId = 255;   // 2000: the row of a table's text/image storage
constexpr uint32_t kStatisticsOrHypothetical = 0x40 | 0x20;  // 2000 status bits of entries that are no index
// 2005/2008: heaps, indexes and keys carry bit 0 of the status (1, 3, 11, 43, 75 in every fixture);
// column statistics (the _WA_Sys_ entries) carry 2. A statistics entry is no index: scripting it as one
// would create an index the database never had.
constexpr uint8_t kIsIndex2005 = 0x01;

// 2000 sysindexes: one entry per real index or heap row; the row count is filled in afterwards.
void ParseSysIndexes2000Record(const ByteSpan& r) {
  if (!r.Has(0, 76)) return;
  int16_t indexId = r.I16(18);
  uint32_t status = r.U32(8);
  if (indexId == kTextImageIndexId || (status & kStatisticsOrHypothetical) != 0) return;
  _SYSINDEXES entry;
  entry.m_objectId = r.I32(4);
  entry.m_firstPage = r.I32(12);
  entry.m_firstPageFile = r.I16(16);
  entry.m_indexId = entry.m_indexId2 = indexId;
  entry.m_firstIamPage = r.I32(68);
  entry.m_firstIamFile = r.I16(72);
  entry.m_status = static_cast<uint8_t>(status & 0xFF);
  // The heap or clustered row carries the table's row count; every entry of the table takes it later.
  if (indexId == 0 || indexId == 1) entry.m_rowCount = static_cast<int32_t>(r.I64(44));
  VariableColumns vars;
  uint32_t start = 0, end = 0;
  if (!LocateVariableColumns(r, r.U16(2), vars) || !vars.Column(r, 1, start, end)) return;
  if (!ReadUtf16Text(r, start, static_cast<long>(end - start), entry.m_name)) return;
  g_AllIndexes.AddTail(entry);
}

int32_t TableIdOfRowset(const _2008IndexIdentifier& r) { return r.m_objectId; }
int64_t IdOfRowset(const _2008IndexIdentifier& r) { return r.m_rowsetId; }
// Bytes 2 to 7 of the owning rowset's id, as the allocation unit stores them.
uint64_t OwnerOfUnit(const _2008IndexPageNumbers& u) {
  return (static_cast<uint64_t>(u.m_ownerIdHigh) << 32) | u.m_ownerIdLow;
}
uint64_t OwnerKeyOf(const _2008IndexIdentifier& r) {
  return (static_cast<uint64_t>(r.m_rowsetIdHigh) << 32) | r.m_rowsetIdLow;
}

ListLookup<_2008IndexIdentifier, int32_t, TableIdOfRowset> g_RowsetsByTable;
ListLookup<_2008IndexIdentifier, int64_t, IdOfRowset> g_RowsetsById;
ListLookup<_2008IndexPageNumbers, uint64_t, OwnerOfUnit> g_UnitsByOwner;

bool IsHeapOrClusteredId(int32_t indexId) { return indexId == 0 || indexId == 1; }

// The table's rows: those of its heap or clustered rowsets, one per partition. Another index's rowset
// may count fewer (a filtered index) and may come last.
int32_t TableRowCount(int32_t tableId) {
  uint32_t count = 0;
  if (const std::vector<size_t>* at = g_RowsetsByTable.Find(g_Rowsets, tableId))
    for (size_t k : *at) {
      const _2008IndexIdentifier& rowset = g_Rowsets.GetAt(k);
      if (IsHeapOrClusteredId(rowset.m_indexId)) count += static_cast<uint32_t>(rowset.m_rowCount);
    }
  return static_cast<int32_t>(count);
}

// The rowset that holds a heap or clustered index: the one sysidxstats names; when no rowset of the
// table carries that id, the table's first rowset of that index.
const _2008IndexIdentifier* RowsetOfIndex(int32_t tableId, int16_t indexId, int64_t rowsetId) {
  if (const std::vector<size_t>* at = g_RowsetsById.Find(g_Rowsets, rowsetId))
    for (size_t k : *at)
      if (g_Rowsets.GetAt(k).m_objectId == tableId) return &g_Rowsets.GetAt(k);
  if (const std::vector<size_t>* at = g_RowsetsByTable.Find(g_Rowsets, tableId))
    for (size_t k : *at)
      if (g_Rowsets.GetAt(k).m_indexId == indexId) return &g_Rowsets.GetAt(k);
  return nullptr;
}

void ParseSysIdxStats2005Record(const ByteSpan& r) {
  if (!r.Has(0, 47)) return;
  _SYSINDEXES entry;
  entry.m_objectId = r.I32(4);
  entry.m_indexId = entry.m_indexId2 = r.I16(8);
  entry.m_status = r.U8(12);
  entry.m_rowCount = TableRowCount(entry.m_objectId);
  if (entry.m_indexId != 0) {
    uint16_t nameEnd = r.U16(45);
    if (nameEnd == 0x2121) return;
    long length = static_cast<long>(nameEnd) - 47;
    if (length > 0 && !ReadUtf16Text(r, 47, length, entry.m_name)) return;
  }
  if (entry.m_indexId != 0 && entry.m_indexId != 1) {
    if ((entry.m_status & kIsIndex2005) == 0) return;
    g_AllIndexes.AddTail(entry);
    return;
  }
  const _2008IndexIdentifier* rowset = RowsetOfIndex(entry.m_objectId, entry.m_indexId, r.I64(31));
  if (!rowset) return;
  const std::vector<size_t>* units = g_UnitsByOwner.Find(g_AllocUnits, OwnerKeyOf(*rowset));
  if (!units) return;
  for (size_t k : *units) {
    const _2008IndexPageNumbers& unit = g_AllocUnits.GetAt(k);
    _SYSINDEXES withPages = entry;
    withPages.m_firstPage = unit.m_firstPage;
    withPages.m_firstPageFile = unit.m_firstPageFile;
    withPages.m_firstIamPage = unit.m_firstIamPage;
    withPages.m_firstIamFile = unit.m_firstIamFile;
    withPages.m_allocUnitObjId = unit.m_allocUnitObjId;
    withPages.m_allocUnitType = unit.m_type;
    withPages.m_allocUnitIndexId = unit.m_allocUnitIndexId;
    g_AllIndexes.AddTail(withPages);
  }
}
}  // namespace

void CMdf_Repair::ParseSysRowsetsPage(int64_t page) {
  if (!ReadPageSlots(page) || BufferedPageObjectId() != 5) return;
  for (uint16_t slot : g_SlotList) {
    ByteSpan r = RecordAt(slot);
    if (!r.Has(0, 35)) continue;
    _2008IndexIdentifier rowset;
    rowset.m_rowsetIdLow = r.U32(6);
    rowset.m_rowsetIdHigh = r.U16(10);
    rowset.m_objectId = r.I32(13);
    rowset.m_rowCount = static_cast<int32_t>(r.U32(31));
    rowset.m_rowsetId = r.I64(4);
    rowset.m_indexId = r.I32(17);
    g_Rowsets.AddTail(rowset);
  }
}

void CMdf_Repair::ParseSysAllocUnitsPage(int64_t page) {
  if (!ReadPageSlots(page) || BufferedPageObjectId() != 7) return;
  for (uint16_t slot : g_SlotList) {
    ByteSpan r = RecordAt(slot);
    if (!r.Has(0, 45) || r.U8(0) == kGhostRecord) continue;
    _2008IndexPageNumbers unit;
    unit.m_allocUnitObjId = r.I32(6);
    unit.m_allocUnitIndexId = r.U16(10);
    unit.m_type = r.U8(12);
    unit.m_ownerIdLow = r.U32(15);
    unit.m_ownerIdHigh = r.U16(19);
    unit.m_firstPage = r.I32(27);
    unit.m_firstPageFile = r.I16(31);
    unit.m_firstIamPage = r.I32(39);
    unit.m_firstIamFile = r.I16(43);
    g_AllocUnits.AddTail(unit);
  }
}

void CMdf_Repair::ParseSysIndexesPage(int64_t page) {
  if (!ReadPageSlots(page)) return;
  int32_t owner = BufferedPageObjectId();
  if ((owner != 2 && owner != 54) || BufferedPageType() != 1) return;
  for (uint16_t slot : g_SlotList) {
    ByteSpan r = RecordAt(slot);
    if (r.size == 0) continue;
    if (g_Is2000) ParseSysIndexes2000Record(r);
    else ParseSysIdxStats2005Record(r);
  }
}

void SpreadRowCounts2000() {
  std::unordered_map<int32_t, int32_t> baseCount;  // table -> row count of its first heap or clustered entry
  for (const _SYSINDEXES& base : g_AllIndexes)
    if (base.m_indexId == 0 || base.m_indexId == 1) baseCount.emplace(base.m_objectId, base.m_rowCount);
  for (_SYSINDEXES& entry : g_AllIndexes) {
    if (entry.m_indexId == 0 || entry.m_indexId == 1) continue;
    auto found = baseCount.find(entry.m_objectId);
    if (found != baseCount.end()) entry.m_rowCount = found->second;
  }
}

namespace {
int32_t TableIdOfEntry(const _SYSINDEXES& e) { return e.m_objectId; }
}  // namespace

// The entry that leads to the table's rows: the heap or clustered entry of its in-row data. The index
// pages are found in file order, not key order, so the table's first entry can be a nonclustered index
// (no pages) or the large-object unit of the clustered index; taking it would hide every row.
void CMdf_Repair::CollectTableIndex(_SYSOBJECTS table) {
  static ListLookup<_SYSINDEXES, int32_t, TableIdOfEntry> kept;
  static ListLookup<_SYSINDEXES, int32_t, TableIdOfEntry> entries;
  const int32_t id = static_cast<int32_t>(table.m_objectId);
  if (static_cast<int64_t>(id) != table.m_objectId || kept.Contains(g_TableIndexes, id)) return;
  const std::vector<size_t>* at = entries.Find(g_AllIndexes, id);
  if (!at) return;
  const _SYSINDEXES* base = nullptr;
  for (size_t k : *at) {
    const _SYSINDEXES& entry = g_AllIndexes.GetAt(k);
    if (entry.m_indexId != 0 && entry.m_indexId != 1) continue;
    if (!base) base = &entry;
    if (entry.m_allocUnitType == 1) { base = &entry; break; }
  }
  g_TableIndexes.AddTail(base ? *base : g_AllIndexes.GetAt(at->front()));
}
