// The object and column catalogue: sysobjects/syscolumns of 2000 files, sysschobjs/syscolpars of
// 2005/2008 files, into g_AllObjects, g_UserTables and g_AllColumns; the schema names of 2005/2008 files
// into g_Schemas.
#include "platform/CodePage.h"
#include "reader/CatalogueRecord.h"
#include "reader/ListLookup.h"
#include "reader/MdfRepair.h"

namespace {
// A record is read only when its status bytes and fixed-part end match its table's own rows.
bool PassesFilter(const ByteSpan& record, uint16_t fixedEnd) {
  // The length test comes first, so the three reads after it stay inside the record. Callers pass
  // the fixed-part end of the table they parse, such as 42 for objects of a 2000 file and 44 for
  // later ones.
  return record.Has(0, 4) && record.U8(0) == 0x30 && record.U8(1) == 0 && record.U16(2) == fixedEnd;
}

int64_t ObjectIdOf(const _SYSOBJECTS& o) { return o.m_objectId; }

bool HasObject(int64_t id) {
  // Static, so the index outlives the call and only entries appended since the last question are
  // added. An object appended for one slot is therefore already known when the next slot of the
  // same page is tested.
  static ListLookup<_SYSOBJECTS, int64_t, ObjectIdOf> objects;
  return objects.Contains(g_AllObjects, id);
}

bool IsUserTable(int64_t id) {
  // Kept apart from the lookup in HasObject because a lookup follows one list at a time; asking it
  // about two lists in turn would index anew at every switch.
  static ListLookup<_SYSOBJECTS, int64_t, ObjectIdOf> tables;
  return tables.Contains(g_UserTables, id);
}

// The first variable column of a 2000 record as a name; false when it cannot be located.
bool ReadFirstVariableName(const ByteSpan& record, uint32_t fixedEnd, bool onlyColumn, CString& name) {
  VariableColumns vars;
  if (!LocateVariableColumns(record, fixedEnd, vars) || vars.count == 0) return false;
  // Object rows must have exactly one variable column; column rows may have more, and the name is
  // still the first.
  if (onlyColumn && vars.count != 1) return false;
  uint32_t start = 0, end = 0;
  if (!vars.Column(record, 0, start, end)) return false;
  return ReadUtf16Text(record, start, static_cast<long>(end - start), name);
}

bool ReadObject2000(const ByteSpan& r, _SYSOBJECTS& o) {
  o.m_objectId = r.I32(4);
  o.m_type = AnsiToUnicode(reinterpret_cast<const char*>(r.data + 8), 2);
  o.m_parentId = r.I32(28);
  return ReadFirstVariableName(r, 42, true, o.m_name);
}

bool ReadObject2005(const ByteSpan& r, _SYSOBJECTS& o) {
  o.m_objectId = r.I32(4);
  o.m_type = AnsiToUnicode(reinterpret_cast<const char*>(r.data + 17), 2);
  o.m_parentId = r.I32(19);
  o.m_schemaId = r.I32(8);
  // The 2-byte end offset at 50 is followed directly by the name at 52, so an end of 60 gives 8
  // bytes, or four UTF-16 units.
  long end = r.U16(50);
  return ReadUtf16Text(r, 52, end - 52, o.m_name);
}

bool ReadColumn2000(const ByteSpan& r, _SYSCOLUMNS& c) {
  c.m_typeId = r.U8(8);
  c.m_status = r.U8(9);
  c.m_length = r.I16(12);
  c.m_precision = r.U8(14);
  c.m_scale = r.U8(15);
  c.m_columnId = r.I16(16);
  c.m_fixedOffset = r.I16(18);
  c.m_bitPosition = r.U8(20);  // bit columns that share a byte: this one's bit in it
  c.m_isIdentity = false;
  return ReadFirstVariableName(r, 46, false, c.m_name);
}

bool ReadColumn2005(const ByteSpan& r, _SYSCOLUMNS& c) {
  c.m_typeId = r.U8(14);
  c.m_userTypeId = r.I32(15);
  c.m_status = r.U8(27);
  c.m_length = r.I16(19);
  c.m_precision = r.U8(21);
  c.m_scale = r.U8(22);
  // Only the low 16 bits of the 4-byte id are kept: 0x00010002 becomes column 2.
  c.m_columnId = static_cast<int16_t>(r.U32(10) & 0xFFFF);
  c.m_fixedOffset = 0;
  // The end offsets start at 51, two bytes per variable column, and the data follows them: at 53
  // for one column, at 55 for two. The name is the first column, so with two columns and a first
  // end of 59 it takes bytes 55 to 58, two UTF-16 units.
  uint16_t varCount = r.U16(49);
  long end = r.U16(51);
  long start = 0;
  if (varCount == 1) start = 53;
  else if (varCount == 2) start = 55;
  else return false;
  c.m_isIdentity = varCount == 2;
  if (end - start <= 0) return false;
  return ReadUtf16Text(r, start, end - start, c.m_name);
}
}  // namespace

void CMdf_Repair::ParseSysObjectsPage(int64_t page) {
  if (!ReadPageSlots(page)) return;
  int32_t owner = BufferedPageObjectId();
  // These header tests read the page buffer that ReadPageSlots has just filled, so they must come
  // after it.
  if ((owner != 1 && owner != 34) || BufferedPageType() != 1) return;
  const uint16_t fixedEnd = g_Is2000 ? 42 : 44;
  for (uint16_t slot : g_SlotList) {
    ByteSpan record = RecordAt(slot);
    // The fields read lie within the first 52 bytes; a record shorter than that is not one of ours.
    if (!record.Has(0, 52) || !PassesFilter(record, fixedEnd)) continue;
    // Both layouts keep the object id at offset 4, so a repeated id is dropped before any decoding
    // and the first readable row wins. A row whose name could not be read was never added and does
    // not block a later one.
    if (HasObject(record.I32(4))) continue;
    _SYSOBJECTS object;
    bool ok = g_Is2000 ? ReadObject2000(record, object) : ReadObject2005(record, object);
    if (ok) g_AllObjects.AddTail(object);
  }
}

void CMdf_Repair::CollectUserTable(_SYSOBJECTS object) {
  // The type is always two characters wide, so the trailing blank is part of the match.
  if (object.m_type == CString(u"U ")) g_UserTables.AddTail(object);
}

void CMdf_Repair::ParseSysColumnsPage(int64_t page) {
  if (!ReadPageSlots(page)) return;
  int32_t owner = BufferedPageObjectId();
  if ((owner != 3 && owner != 41) || BufferedPageType() != 1) return;
  const uint16_t fixedEnd = g_Is2000 ? 46 : 45;
  for (uint16_t slot : g_SlotList) {
    ByteSpan record = RecordAt(slot);
    // 53 bytes cover the furthest fixed read, the 2-byte end offset at 51 in ReadColumn2005.
    if (!record.Has(0, 53) || !PassesFilter(record, fixedEnd)) continue;
    _SYSCOLUMNS column;
    column.m_objectId = record.I32(4);
    // Columns of an id not yet in g_UserTables are dropped, not held back, so the user tables must
    // be collected before the column pages are parsed.
    if (!IsUserTable(column.m_objectId)) continue;
    bool ok = g_Is2000 ? ReadColumn2000(record, column) : ReadColumn2005(record, column);
    if (ok) g_AllColumns.AddTail(column);
  }
}

void CMdf_Repair::ParseSchemaNamesPage(int64_t page) {
  if (!ReadPageSlots(page)) return;
  if (BufferedPageObjectId() != 64 || BufferedPageType() != 1) return;
  constexpr uint16_t kFixedEnd = 35;
  constexpr uint8_t kSchemaClass = 50;
  for (uint16_t slot : g_SlotList) {
    ByteSpan record = RecordAt(slot);
    if (!record.Has(0, kFixedEnd) || !PassesFilter(record, kFixedEnd) || record.U8(4) != kSchemaClass) continue;
    _SchemaName schema;
    // The id directly follows the class byte at offset 4.
    schema.m_schemaId = record.I32(5);
    VariableColumns vars;
    uint32_t start = 0, end = 0;
    if (!LocateVariableColumns(record, kFixedEnd, vars) || vars.count == 0 || !vars.Column(record, 0, start, end))
      continue;
    if (!ReadUtf16Text(record, start, static_cast<long>(end - start), schema.m_name) || schema.m_name.IsEmpty())
      continue;
    bool known = false;
    // The first name read for a schema id stays; later rows with that id are ignored.
    for (const _SchemaName& s : g_Schemas) known = known || s.m_schemaId == schema.m_schemaId;
    if (!known) g_Schemas.AddTail(schema);
  }
}
