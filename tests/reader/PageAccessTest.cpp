// Page reads, the torn-page repair and the slot array, on synthetic pages and on a real torn file.
#include <gtest/gtest.h>

#include <set>

#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PageBuilder.h"

namespace {

SyntheticPage PatternPage(uint16_t flags, uint32_t torn) {
  SyntheticPage page;
  for (size_t i = kPageHeaderSize; i < 8192; ++i) page.U8(i, static_cast<uint8_t>(i * 7 + 3));
  page.Flags(flags).TornBits(torn);
  return page;
}

TEST(TornPageRepair, ReplacesTwoLowBitsOfEachSectorsLastByteFromTornBits) {
  const uint32_t torn = 0xA5C3F01Eu;
  SyntheticPage original = PatternPage(0x0100, torn);
  std::vector<uint8_t> page = original.bytes;
  RepairTornPage(page.data());
  for (int sector = 1; sector <= 15; ++sector) {
    size_t last = 512 * (sector + 1) - 1;
    uint8_t expectBits = (torn >> (2 * sector)) & 3;
    EXPECT_EQ(page[last] & 3, expectBits) << "sector " << sector;
    EXPECT_EQ(page[last] & ~3, original.bytes[last] & ~3) << "sector " << sector;
  }
  // Sector 0 holds the header; byte 511 and every byte that is no sector's last stay as they were.
  for (size_t i = 0; i < 8192; ++i)
    if ((i + 1) % 512 != 0 || i == 511) ASSERT_EQ(page[i], original.bytes[i]) << "byte " << i;
}

TEST(TornPageRepair, LeavesPageAloneUnlessOnlyBit8OfTheFlagsIsSetAmongBits8To11) {
  for (uint16_t flags : {0x0000, 0x0300, 0x0500, 0x0900, 0x0200, 0x0F00}) {
    SyntheticPage original = PatternPage(flags, 0xFFFFFFFFu);
    std::vector<uint8_t> page = original.bytes;
    RepairTornPage(page.data());
    EXPECT_EQ(page, original.bytes) << "flags 0x" << std::hex << flags;
  }
  // Other flag bits do not stop the repair.
  SyntheticPage other = PatternPage(0x0102, 0);
  RepairTornPage(other.bytes.data());
  EXPECT_EQ(other.bytes[1023] & 3, 0);
}

class SyntheticFileTest : public testing::Test {
 protected:
  void TearDown() override {
    if (g_MdfFile.IsOpen()) g_MdfFile.Close();
    g_SlotList.RemoveAll();
  }
  void Open(const SyntheticFile& file, const std::string& hint, size_t extra = 0) {
    ASSERT_TRUE(g_MdfFile.Open(CString::FromUtf8(file.Write(hint, extra))));
  }
};

TEST_F(SyntheticFileTest, ReadPageSlotsGivesSlotOffsetsLastTwoBytesFirst) {
  SyntheticFile file(2);
  file.Page(1).SlotCount(3).U16(8190, 96).U16(8188, 200).U16(8186, 4000);
  Open(file, "slots");
  ASSERT_TRUE(CMdf_Repair::ReadPageSlots(1));
  std::vector<uint16_t> slots(g_SlotList.begin(), g_SlotList.end());
  EXPECT_EQ(slots, (std::vector<uint16_t>{96, 200, 4000}));
}

TEST_F(SyntheticFileTest, PageAtOrPastTheEndOfTheFileReadsAsZerosAndKeepsTheSlotList) {
  SyntheticFile file(2);
  file.Page(1).SlotCount(1).U16(8190, 96).Type(1).ObjectId(77);
  Open(file, "end");
  ASSERT_TRUE(CMdf_Repair::ReadPageSlots(1));
  for (int64_t page : {2, 3, 1000000}) {
    EXPECT_FALSE(CMdf_Repair::ReadPageSlots(page));
    EXPECT_EQ(g_SlotList.GetCount(), 1u);
    EXPECT_EQ(g_SlotList.GetHead(), 96);
    for (int i = 0; i < kPageSize; ++i) ASSERT_EQ(g_PageBuffer[i], 0) << "page " << page << " byte " << i;
  }
}

TEST_F(SyntheticFileTest, HalfAPageAtTheEndIsReadAndTheRestStaysZero) {
  SyntheticFile file(1);
  file.Page(0).Type(1).ObjectId(5);
  std::string path = file.Write("half", 4096);
  // Make page 1 half present: write a marker into the extra bytes.
  {
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 8192 + 1, SEEK_SET);
    std::fputc(9, f);
    std::fclose(f);
  }
  ASSERT_TRUE(g_MdfFile.Open(CString::FromUtf8(path)));
  CMdf_Repair::ReadPage(1);
  EXPECT_EQ(g_PageBuffer[1], 9);
  for (int i = 4096; i < kPageSize; ++i) ASSERT_EQ(g_PageBuffer[i], 0);
}

TEST_F(SyntheticFileTest, SlotCountBeyondThePageIsCutToWhatThePageHolds) {
  SyntheticFile file(1);
  file.Page(0).SlotCount(0xFFFF);
  Open(file, "bigcount");
  ASSERT_TRUE(CMdf_Repair::ReadPageSlots(0));
  EXPECT_EQ(g_SlotList.GetCount(), static_cast<size_t>(kMaxSlots));
}

TEST_F(SyntheticFileTest, NegativePageNumberRaisesTheFileException) {
  SyntheticFile file(1);
  Open(file, "negative");
  EXPECT_THROW(CMdf_Repair::ReadPage(-1), CFileException);
}

// The 2000 Northwind file has torn bits on most pages; after the repair the system tables' pages carry
// slot arrays whose records all lie inside the page and start with a plausible status byte.
TEST(TornPageRepairOnRealFile, SystemTablePagesOfA2000FileCarryValidSlotArrays) {
  ScopedMdf mdf(MdfPath("v539-northwind"));
  ASSERT_TRUE(mdf.ok());
  int tornPages = 0;
  for (int64_t iam : {10, 26, 13}) {
    g_IamPageList.RemoveAll();
    g_ScanPageList.RemoveAll();
    CMdf_Repair::ReadIamPageList(iam);
    int32_t owner = g_IamObjectId;
    CMdf_Repair::ExpandExtentPages();
    int dataPages = 0;
    for (int64_t page : g_ScanPageList) {
      if (page < 1) continue;
      CMdf_Repair::ReadPage(page);
      if (ReadI32(g_PageBuffer + kHeaderObjectId) != owner || g_PageBuffer[kHeaderPageType] != 1) continue;
      if (ReadU16(g_PageBuffer + kHeaderFlags) & 0x0100) ++tornPages;
      ASSERT_TRUE(CMdf_Repair::ReadPageSlots(page)) << "page " << page;
      ++dataPages;
      // Slot 0's high byte is the last byte of sector 15: unrepaired, it points past the first record.
      EXPECT_EQ(g_SlotList.GetHead(), kPageHeaderSize) << "page " << page;
      std::set<uint16_t> seen;
      for (uint16_t offset : g_SlotList) {
        if (offset == 0) continue;  // an emptied slot
        ASSERT_TRUE(RecordFits(offset, 4)) << "page " << page << " slot offset " << offset;
        EXPECT_TRUE(seen.insert(offset).second) << "page " << page;
        uint8_t status = g_PageBuffer[offset];
        EXPECT_EQ(status & 0x0E, 0) << "page " << page << ": a data record's type bits are 0";
        // The fixed-length part ends inside the record and the page.
        uint16_t fixedEnd = ReadU16(g_PageBuffer + offset + 2);
        EXPECT_LT(offset + fixedEnd, kPageSize) << "page " << page;
      }
    }
    EXPECT_GT(dataPages, 0) << "IAM page " << iam;
  }
  EXPECT_GT(tornPages, 0) << "the fixture is known to carry torn bits on its system pages";
}

}  // namespace
