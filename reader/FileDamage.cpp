/*
 * Judges the data file as a whole once the catalogue lists are filled, and words the result for
 * the user. AssessDataFileDamage compares the file's length with the count RecordedPageCount takes
 * from page 0, checks the lists for gaps and stores its findings in g_DataFileDamage, which
 * DataFileDamageMessage reads.
 */
#include "reader/FileDamage.h"

#include <vector>

#include "platform/File64.h"
#include "reader/Bytes.h"
#include "reader/Catalogue.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"

DataFileDamage g_DataFileDamage;

namespace {
constexpr uint8_t kFileHeaderPage = 15;
constexpr uint8_t kVariableColumnsBit = 0x20;
constexpr int kSizeColumn = 4;  // the file's size in pages, the fifth variable-length column

bool AnyUserTableHas(bool (*has)(int64_t tableId)) {
  for (const _SYSOBJECTS& t : g_UserTables)
    if (has(t.m_objectId)) return true;
  return false;
}

bool HasColumns(int64_t tableId) {
  for (const _SYSCOLUMNS& c : g_AllColumns)
    if (c.m_objectId == tableId) return true;
  return false;
}

bool HasIndexEntry(int64_t tableId) {
  for (const _SYSINDEXES& e : g_TableIndexes)
    if (e.m_objectId == tableId) return true;
  return false;
}
}  // namespace

int64_t RecordedPageCount() {
  uint8_t page[kPageSize] = {};
  g_MdfFile.ReadAt(0, page, kPageSize);
  RepairTornPage(page);  // the slot array lies in the last sector
  if (page[kHeaderPageType] != kFileHeaderPage || ReadU16(page + kHeaderSlotCount) == 0) return 0;
  const ByteSpan p{page, kPageSize};
  // The page's last two bytes hold the offset of its first record.
  const size_t record = p.U16(kPageSize - 2);
  if (!RecordFits(static_cast<uint32_t>(record), 4) || !(p.U8(record) & kVariableColumnsBit)) return 0;
  const size_t columnCountAt = record + p.U16(record + 2);
  if (!p.Has(columnCountAt, 2)) return 0;
  // The null bitmap, one bit per column rounded up to whole bytes, lies between the two counts: 10
  // columns take (10 + 7) / 8 = 2 bytes, so the variable count starts 4 bytes after the column
  // count.
  const size_t varCountAt = columnCountAt + 2 + (p.U16(columnCountAt) + 7) / 8;
  const size_t varCount = p.U16(varCountAt);
  if (varCount <= kSizeColumn || !p.Has(varCountAt + 2, 2 * varCount)) return 0;
  // Column ends are offsets from the record's start; the high bit marks a value kept off the row.
  const size_t start = record + (p.U16(varCountAt + 2 + 2 * (kSizeColumn - 1)) & 0x7FFF);
  const size_t end = record + (p.U16(varCountAt + 2 + 2 * kSizeColumn) & 0x7FFF);
  // A column starts where the one before it ends, so the size must span exactly 4 bytes; any other
  // width gives 0.
  if (end != start + 4 || !p.Has(start, 4)) return 0;
  return p.U32(start);
}

void AssessDataFileDamage(bool readFailed) {
  DataFileDamage d;
  const int64_t wholePages = static_cast<int64_t>(g_DbFileSize / kPageSize);
  d.partPage = g_DbFileSize % kPageSize != 0;
  if (!readFailed) {
    try {
      const int64_t recorded = RecordedPageCount();
      if (recorded > wholePages) d.pagesShort = recorded - wholePages;
    } catch (const CFileException&) {
      // The shortfall stays unknown, but the failure still sets catalogueCut below.
      readFailed = true;
    }
  }
  d.catalogueNotFound = g_AllObjects.IsEmpty();
  // Having no user tables does not count as cut. Otherwise one table with columns and one with an
  // index entry, not necessarily the same, are enough.
  d.catalogueCut = readFailed || (!g_UserTables.IsEmpty() && (!AnyUserTableHas(HasColumns) ||
                                                               !AnyUserTableHas(HasIndexEntry)));
  g_DataFileDamage = d;
}

CString DataFileDamageMessage() {
  const DataFileDamage& d = g_DataFileDamage;
  std::vector<CString> told;
  // A file that is both short and ends mid-page reports only the missing pages.
  if (d.pagesShort > 0)
    told.push_back(CString::Format("it ends %lld page(s) short of the length its header records",
                                   static_cast<long long>(d.pagesShort)));
  else if (d.partPage)
    told.push_back(CString("its length is not a whole number of pages"));
  if (d.catalogueNotFound) told.push_back(CString("its catalogue could not be found"));
  else if (d.catalogueCut) told.push_back(CString("its catalogue could not be read whole"));
  if (told.empty()) return CString();
  CString message("The data file is damaged: ");
  for (size_t i = 0; i < told.size(); ++i) {
    if (i > 0) message += CString(" and ");
    message += told[i];
  }
  return message + ". Tables, rows and other objects may be missing from what is shown and saved.";
}
