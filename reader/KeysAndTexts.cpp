// Key columns (sysiscols), foreign-key column references (the object-reference table, id 74), module
// dependencies (the multiple-reference table, id 75) and the locations of definition texts
// (sysobjvalues) of 2005/2008 files.
#include "reader/CatalogueRecord.h"
#include "reader/ListLookup.h"
#include "reader/MdfRepair.h"

namespace {
constexpr uint32_t kKeyDescending = 0x04;
constexpr uint32_t kKeyIncluded = 0x10;
// Where a definition text begins in a sysobjvalues record, and the marker of a module's stored text.
constexpr int kTextStart = 32;
constexpr uint8_t kModuleMarker0 = 0x38, kModuleMarker1 = 0x01;
// The class of a dependency row that binds a module to an object it names.
constexpr uint8_t kDependencyClass = 0;

// Table, index and column of a key column in one number.
uint64_t KeyColumnOf(const _SysIndexKeys& k) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(k.m_objectId)) << 32) |
         (static_cast<uint64_t>(static_cast<uint16_t>(k.m_indexId)) << 16) | static_cast<uint16_t>(k.m_columnId);
}

bool HasIndexKey(const _SysIndexKeys& key) {
  static ListLookup<_SysIndexKeys, uint64_t, KeyColumnOf> keys;
  return keys.Contains(g_IndexKeys, KeyColumnOf(key));
}

int64_t ObjectIdOf(const _SYSOBJECTS& o) { return o.m_objectId; }

const _SYSOBJECTS* FindObject(int32_t id) {
  static ListLookup<_SYSOBJECTS, int64_t, ObjectIdOf> objects;
  return objects.First(g_AllObjects, static_cast<int64_t>(id));
}

bool IsModuleType(const CString& type) {
  static const char16_t* const kModules[] = {u"P ", u"X ", u"FN", u"IF", u"TF", u"TR", u"V "};
  for (const char16_t* t : kModules)
    if (type == CString(t)) return true;
  return false;
}
}  // namespace

void CMdf_Repair::ParseSysIsColsPage(int64_t page) {
  if (!ReadPageSlots(page) || BufferedPageObjectId() != 55) return;
  for (uint16_t slot : g_SlotList) {
    ByteSpan r = RecordAt(slot);
    if (!r.Has(0, 24)) continue;
    _SysIndexKeys key;
    key.m_objectId = r.I32(4);
    key.m_indexId = static_cast<int16_t>(r.U32(8) & 0xFFFF);
    key.m_columnId = static_cast<int16_t>(r.U32(20) & 0xFFFF);
    uint32_t status = r.U32(16);
    key.m_descending = (status & kKeyDescending) != 0;
    key.m_included = (status & kKeyIncluded) != 0;
    if (!HasIndexKey(key)) g_IndexKeys.AddTail(key);
  }
}

void CMdf_Repair::ParseObjectRefsPage(int64_t page) {
  if (!ReadPageSlots(page) || BufferedPageObjectId() != 74) return;
  for (uint16_t slot : g_SlotList) {
    ByteSpan r = RecordAt(slot);
    if (!r.Has(0, 21) || r.U8(9) == 0) continue;
    _SysConstraints ref;
    ref.m_class = r.U8(4);
    ref.m_constraintId = r.I32(5);
    ref.m_tableId = r.I32(13);
    ref.m_columnId = static_cast<int16_t>(r.U32(17) & 0xFFFF);
    g_SysConstraints.AddTail(ref);
  }
}

void CMdf_Repair::ParseDependencyRefsPage(int64_t page) {
  if (!ReadPageSlots(page) || BufferedPageObjectId() != 75) return;
  for (uint16_t slot : g_SlotList) {
    ByteSpan r = RecordAt(slot);
    // A primary record of class 0: the module (bytes 5..8) depends on the object (bytes 13..16).
    if (!r.Has(0, 17) || (r.U8(0) & 0x0E) != 0 || r.U8(4) != kDependencyClass) continue;
    _ModuleDependency d;
    d.m_objectId = r.I32(5);
    d.m_referencedId = r.I32(13);
    if (d.m_objectId == d.m_referencedId || !FindObject(d.m_objectId) || !IsModuleType(FindObject(d.m_objectId)->m_type))
      continue;
    // A pair has one row per column used; the rows of a pair lie together.
    if (!g_ModuleDependencies.IsEmpty() && g_ModuleDependencies.GetTail().m_objectId == d.m_objectId &&
        g_ModuleDependencies.GetTail().m_referencedId == d.m_referencedId)
      continue;
    g_ModuleDependencies.AddTail(d);
  }
}

void CMdf_Repair::ParseSysObjValuesPage(int64_t page) {
  if (!ReadPageSlots(page) || BufferedPageObjectId() != 60) return;
  for (uint16_t slot : g_SlotList) {
    ByteSpan r = RecordAt(slot);
    if (!r.Has(0, kTextStart) || r.U8(0) != 0x30) continue;
    const _SYSOBJECTS* object = FindObject(r.I32(5));
    if (!object) continue;
    // The text ends where the record's second variable column ends; a length that is not positive or
    // a text that would leave the page is damage, and the record is skipped.
    long length = static_cast<long>(r.I16(24)) - kTextStart;
    bool fits = length > 0 && r.Has(kTextStart, static_cast<size_t>(length));
    int64_t recordAt = page * kPageSize + slot;
    if (object->m_type == CString(u"C ")) {
      if (!fits) continue;
      _Check_Constraints check;
      check.m_objectId = static_cast<int32_t>(object->m_objectId);
      check.m_textOffset = recordAt + kTextStart;
      check.m_textLength = static_cast<int16_t>(length);
      g_CheckConstraints.AddTail(check);
    } else if (IsModuleType(object->m_type)) {
      if (r.U8(26) != kModuleMarker0 || r.U8(27) != kModuleMarker1 || !fits) continue;
      _Procedures module;
      module.m_objectId = static_cast<int32_t>(object->m_objectId);
      module.m_textOffset = recordAt + 26;
      module.m_textLength = static_cast<int32_t>(length);
      g_Procedures.AddTail(module);
    }
  }
}
