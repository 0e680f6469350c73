// Reading pages through g_MdfFile into g_PageBuffer, the torn-page repair, and the slot array.
#include <cstring>

#include "platform/File64.h"
#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"

void RepairTornPage(uint8_t* page) {
  uint16_t flags = ReadU16(page + kHeaderFlags);
  if ((flags & 0x0100) == 0 || (flags & 0x0E00) != 0) return;
  uint32_t torn = ReadU32(page + kHeaderTornBits);
  for (int sector = 1; sector <= 15; ++sector) {
    uint8_t& last = page[512 * (sector + 1) - 1];
    uint8_t bits = static_cast<uint8_t>((torn >> (2 * sector)) & 0x03);
    last = static_cast<uint8_t>((last & ~0x03) | bits);
  }
}

void CMdf_Repair::ReadPage(int64_t page) {
  std::memset(g_PageBuffer, 0, sizeof g_PageBuffer);
  // A negative page number has no position: the positioning fails with the file exception.
  if (page < 0) throw CFileException(22 /* invalid argument */);
  uint64_t at = static_cast<uint64_t>(page) * kPageSize;
  g_MdfFile.ReadAt(at, g_PageBuffer, kPageSize / 2);
  g_MdfFile.ReadAt(at + kPageSize / 2, g_PageBuffer + kPageSize / 2, kPageSize / 2);
  RepairTornPage(g_PageBuffer);
}

bool CMdf_Repair::ReadPageSlots(int64_t page) {
  ReadPage(page);
  return ReadSlotsOfBufferedPage();
}

bool ReadSlotsOfBufferedPage() {
  uint32_t count = ReadU16(g_PageBuffer + kHeaderSlotCount);
  if (count == 0) return false;
  // A count beyond what the page can hold describes no real slot array; read only what lies in the page.
  if (count > static_cast<uint32_t>(kMaxSlots)) count = kMaxSlots;
  g_SlotList.RemoveAll();
  for (uint32_t k = 0; k < count; ++k) g_SlotList.AddTail(ReadU16(g_PageBuffer + kPageSize - 2 - 2 * k));
  return true;
}
