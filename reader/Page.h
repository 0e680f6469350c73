// Page layout facts: an 8192-byte page, a 96-byte header, a slot array growing back from the page's end.
#pragma once

#include <cstdint>

constexpr int kPageSize = 8192;
constexpr int kPageHeaderSize = 96;
constexpr int kMaxSlots = (kPageSize - kPageHeaderSize) / 2;  // 4048

// Page header fields (offsets within the page).
constexpr int kHeaderPageType = 1;    // 1 data, 3 text, 10 IAM ...
constexpr int kHeaderFlags = 4;       // bit 8: torn bits present
constexpr int kHeaderIndexId = 6;     // 2005/2008: index id of the owning rowset
constexpr int kHeaderPrevPage = 8;    // page id, then 2-byte file id
constexpr int kHeaderNextPage = 16;   // page id, then 2-byte file id
constexpr int kHeaderSlotCount = 22;
constexpr int kHeaderObjectId = 24;
constexpr int kHeaderTornBits = 60;

// The page buffer every reader page operation fills; the page read last by CMdf_Repair::ReadPage.
extern uint8_t g_PageBuffer[kPageSize];

// True when a record starting at this slot offset lies after the header and leaves room for width bytes
// before the end of the page.
inline bool RecordFits(uint32_t offset, uint32_t width) {
  return offset >= kPageHeaderSize && offset < kPageSize && width <= static_cast<uint32_t>(kPageSize) - offset;
}

// Repairs the torn-page bits of a page in place: when the flag word has bit 8 set and bits 9..11 clear,
// bits 0 and 1 of the last byte of each sector 1..15 take torn bits 2s and 2s+1.
void RepairTornPage(uint8_t* page);

// The slot offsets of the page already in g_PageBuffer into g_SlotList, as CMdf_Repair::ReadPageSlots
// reads them after reading the page; false, with g_SlotList unchanged, when the page has no slots.
bool ReadSlotsOfBufferedPage();
