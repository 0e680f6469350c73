#include "reader/CatalogueScan.h"

#include <cstring>

#include "framework/WorkerControl.h"
#include "platform/File64.h"
#include "reader/Bytes.h"
#include "reader/ColumnLayout.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "reader/ScannedDataPages.h"

namespace {
// 16 pages (128 KB) a read: few system calls, and a piece small enough to stay in the processor's cache.
constexpr uint64_t kChunkPages = 16;
constexpr uint8_t kDataPage = 1;
constexpr uint8_t kTextPage = 3;

void TakePage(const uint8_t* page, int64_t number, bool whole, const std::vector<ScanTarget>& targets,
              ColumnLayoutReader* layouts) {
  const uint8_t type = page[kHeaderPageType];
  if (type != kDataPage && type != kTextPage) return;
  const int32_t objectId = ReadI32(page + kHeaderObjectId);
  const uint16_t indexId = ReadU16(page + kHeaderIndexId);
  NoteScannedDataPage(objectId, indexId, number);
  if (type != kDataPage) return;
  for (const ScanTarget& t : targets)
    if (t.objectId == objectId && t.baseIndexId == indexId) {
      t.pages->AddTail(number);
      break;
    }
  // The layout tables are read from whole pages only: their slot array lies at the page's end.
  if (layouts && whole) layouts->OfferPage(page);
}
}  // namespace

void ScanFileForCatalogue(const std::vector<ScanTarget>& targets, ColumnLayoutReader* layouts) {
  const uint64_t pages = g_DbFileSize / kPageSize + 1;  // the read at the offset equal to the size included
  std::vector<uint8_t> chunk(static_cast<size_t>(kChunkPages * kPageSize));
  for (uint64_t first = 0; first < pages; first += kChunkPages) {
    const uint64_t n = pages - first < kChunkPages ? pages - first : kChunkPages;
    WorkerSafePoint();  // between two pages: an analysis may be held or ended here
    const uint32_t got = g_MdfFile.ReadAt(first * kPageSize, chunk.data(), static_cast<uint32_t>(n * kPageSize));
    if (got < n * kPageSize) std::memset(chunk.data() + got, 0, static_cast<size_t>(n * kPageSize - got));
    for (uint64_t i = 0; i < n; ++i) {
      if (i > 0) WorkerSafePoint();
      const uint64_t number = first + i;
      const bool whole = (number + 1) * kPageSize <= g_DbFileSize;
      TakePage(chunk.data() + i * kPageSize, static_cast<int64_t>(number), whole, targets, layouts);
    }
  }
}
