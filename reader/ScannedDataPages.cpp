#include "reader/ScannedDataPages.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "reader/Catalogue.h"

namespace {
// Bytes 2..7 of a unit id: the header's object id, then its index id.
uint64_t UnitKey(int32_t objectId, uint16_t indexId) {
  return (static_cast<uint64_t>(indexId) << 32) | static_cast<uint32_t>(objectId);
}

struct NotedPage {
  int32_t objectId;  // the page header's
  uint16_t indexId;  // the page header's
  uint32_t page;  // a data file of 2^32 pages would be 32 TB; later pages are not noted
};
std::vector<NotedPage> g_NotedPages;  // in file order until kept, then by object id (file order within)
bool g_Kept = false;                  // the pages are sorted by object id: they can be looked up
}  // namespace

void ClearScannedDataPages() {
  g_NotedPages.clear();
  g_NotedPages.shrink_to_fit();
  g_Kept = false;
}

void NoteScannedDataPage(int32_t headerObjectId, uint16_t headerIndexId, int64_t page) {
  g_Kept = false;
  if (page < 0 || page > static_cast<int64_t>(UINT32_MAX)) return;
  g_NotedPages.push_back(NotedPage{headerObjectId, headerIndexId, static_cast<uint32_t>(page)});
}

void KeepScannedPagesOfTableEntries() {
  std::unordered_set<uint64_t> units;
  for (const _SYSINDEXES& e : g_AllIndexes) {
    if (e.m_indexId != 0 && e.m_indexId != 1) continue;
    units.insert(UnitKey(e.m_allocUnitObjId, e.m_allocUnitIndexId));
    if (IsDataPageIndexIdOfUnit(0, e.m_allocUnitIndexId)) units.insert(UnitKey(e.m_allocUnitObjId, 0));
  }
  std::vector<NotedPage> kept;
  for (const NotedPage& p : g_NotedPages)
    if (units.count(UnitKey(p.objectId, p.indexId))) kept.push_back(p);
  std::stable_sort(kept.begin(), kept.end(), [](const NotedPage& a, const NotedPage& b) {
    return UnitKey(a.objectId, a.indexId) < UnitKey(b.objectId, b.indexId);
  });
  g_NotedPages.swap(kept);
  g_Kept = true;
}

std::vector<int64_t> ScannedDataPagesOf(int32_t headerObjectId, uint16_t headerIndexId) {
  if (!g_Kept) return {};  // an analysis that ended early noted pages of no known table
  const uint64_t unit = UnitKey(headerObjectId, headerIndexId);
  auto first = std::lower_bound(g_NotedPages.begin(), g_NotedPages.end(), unit,
                                [](const NotedPage& p, uint64_t key) { return UnitKey(p.objectId, p.indexId) < key; });
  std::vector<int64_t> pages;
  for (auto it = first; it != g_NotedPages.end() && UnitKey(it->objectId, it->indexId) == unit; ++it)
    pages.push_back(it->page);
  return pages;
}

bool IsDataPageIndexIdOfUnit(uint16_t headerIndexId, uint16_t unitIndexId) {
  constexpr uint16_t kFirstNativeIndexId = 256;  // a unit made by 2005 or later has 256 or more here
  return headerIndexId == unitIndexId || (unitIndexId < kFirstNativeIndexId && headerIndexId == 0);
}

std::vector<int64_t> ScannedDataPagesOfUnit(int32_t unitObjectId, uint16_t unitIndexId) {
  std::vector<int64_t> pages = ScannedDataPagesOf(unitObjectId, unitIndexId);
  if (unitIndexId == 0 || !IsDataPageIndexIdOfUnit(0, unitIndexId)) return pages;
  const std::vector<int64_t> old = ScannedDataPagesOf(unitObjectId, 0);
  std::vector<int64_t> merged;
  merged.reserve(pages.size() + old.size());
  std::merge(pages.begin(), pages.end(), old.begin(), old.end(), std::back_inserter(merged));
  return merged;
}
