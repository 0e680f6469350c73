// A table's page list from its IAM chain: the first IAM page's eight single-page slots, then the first
// page of every extent that each IAM page of the chain marks, counted from that IAM page's start page.
#include <set>

#include "platform/File64.h"
#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"

namespace {
constexpr int kSinglePageSlots = 142;   // eight slots of page id (4) + file id (2)
constexpr int kIamStartPage = 136;      // the IAM page's start page id (4) + file id (2)
constexpr int64_t kFirstChainPage = 8;

int64_t FilePageCount() {
  uint64_t size = g_MdfFile.GetLength();
  return static_cast<int64_t>(size / kPageSize);
}

// Appends the extents of the IAM page in g_PageBuffer; reads its slot array (which replaces g_SlotList)
// from the same buffer, so the page is read once.
void AppendExtentsOfBufferedIam() {
  int64_t start = ReadI32(g_PageBuffer + kIamStartPage);
  if (start < 0) start = 0;
  if (!ReadSlotsOfBufferedPage()) return;
  uint32_t last = g_SlotList.GetTail();
  if (!RecordFits(last, 4)) return;
  CMdf_Repair::ReadIamExtentBitmap(static_cast<int>(last) + 4, start);
}

// A single-page slot's page; a negative page id is damage and names no page, as an empty slot.
int32_t SinglePage(int k) {
  int32_t page = ReadI32(g_PageBuffer + kSinglePageSlots + 6 * k);
  return page < 0 ? 0 : page;
}
}  // namespace

void CMdf_Repair::ReadIamPageList(int64_t iamPage) {
  ReadPage(iamPage);
  g_IamObjectId = ReadI32(g_PageBuffer + kHeaderObjectId);
  // Only a first IAM page starts a chain.
  if (ReadI32(g_PageBuffer + kHeaderPrevPage) != 0 || ReadI16(g_PageBuffer + kHeaderPrevPage + 4) != 0) return;

  int32_t slot0 = ReadI32(g_PageBuffer + kSinglePageSlots);
  if (slot0 != 0) {
    g_IamPageList.AddTail(SinglePage(0));
  } else if (iamPage == 10) {
    // sysobjects of a 2000 file without a first single page: its pages are the chain from page 8.
    ReadNextPageChain();
    for (int32_t p : g_NextPageChain) g_IamPageList.AddTail(p);
    return;
  } else {
    g_IamPageList.AddTail(0);
  }
  for (int k = 1; k < 8; ++k) g_IamPageList.AddTail(SinglePage(k));

  // The first IAM page's extents, then those of every later IAM page of the chain. A chain that loops
  // or is longer than the file has pages ends.
  const int64_t limit = FilePageCount();
  std::set<int64_t> seen{iamPage};
  AppendExtentsOfBufferedIam();
  for (int64_t steps = 0; steps < limit; ++steps) {
    int64_t next = ReadI32(g_PageBuffer + kHeaderNextPage);  // g_PageBuffer still holds the current IAM page
    if (next <= 0 || next >= limit || !seen.insert(next).second) break;
    ReadPage(next);
    if (g_PageBuffer[kHeaderPageType] != 10) break;  // not an IAM page: the chain is damaged here
    AppendExtentsOfBufferedIam();
  }
}

void CMdf_Repair::ReadIamExtentBitmap(int bitmapOffset, int64_t startPage) {
  if (bitmapOffset < 0) return;
  // Each bitmap byte spans 64 pages; read only the bytes that can map pages of the file.
  int64_t pagesAfterStart = static_cast<int64_t>(g_MdfFile.GetLength() / kPageSize) - startPage;
  if (pagesAfterStart < 0) return;
  int64_t n = startPage == 0 ? static_cast<int64_t>(g_MdfFile.GetLength() / 524288) : pagesAfterStart / 64;
  for (int64_t i = 0; i <= n && bitmapOffset + i < kPageSize; ++i) {
    uint8_t byte = g_PageBuffer[bitmapOffset + i];
    for (int j = 0; j < 8; ++j)
      if (byte & (1u << j)) g_IamPageList.AddTail(startPage + (8 * i + j) * 8);
  }
}

void CMdf_Repair::ExpandExtentPages() {
  size_t number = 0;
  for (int64_t p : g_IamPageList) {
    ++number;
    g_ScanPageList.AddTail(p);
    if (number > 8)
      for (int k = 1; k < 8; ++k) g_ScanPageList.AddTail(p + k);
  }
}

void CMdf_Repair::ReadNextPageChain() {
  const int64_t limit = FilePageCount();
  std::set<int64_t> seen{kFirstChainPage};
  g_NextPageChain.AddTail(static_cast<int32_t>(kFirstChainPage));
  int64_t p = kFirstChainPage;
  while (true) {
    uint8_t field[4] = {0, 0, 0, 0};
    g_MdfFile.ReadAt(static_cast<uint64_t>(p) * kPageSize + kHeaderNextPage, field, 4);
    int32_t next = ReadI32(field);
    // Ends at 0, and also at a page seen before or outside the file (a looping or damaged chain).
    if (next == 0 || next < 0 || next >= limit || !seen.insert(next).second) break;
    g_NextPageChain.AddTail(next);
    p = next;
  }
}
