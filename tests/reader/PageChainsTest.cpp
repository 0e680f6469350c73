// Page lists from IAM pages: synthetic chains for the layout rules, real 2000 files for the system tables.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PageBuilder.h"

namespace {

std::vector<int64_t> IamList() { return {g_IamPageList.begin(), g_IamPageList.end()}; }
std::vector<int64_t> ScanList() { return {g_ScanPageList.begin(), g_ScanPageList.end()}; }

// An IAM page: header, the IAM header record at 96 with eight single-page slots at 142.., and a last
// record holding the extent bitmap 4 bytes after its start.
SyntheticPage& MakeIam(SyntheticPage& page, int32_t objectId, std::vector<int32_t> slots, int32_t startPage,
                       std::vector<uint8_t> bitmap) {
  page.Type(10).ObjectId(objectId).SlotCount(2).Slot(0, 96).Slot(1, 194);
  page.U32(136, static_cast<uint32_t>(startPage));
  for (size_t k = 0; k < slots.size() && k < 8; ++k) page.U32(142 + 6 * k, static_cast<uint32_t>(slots[k]));
  page.U8(194, 0x30);
  for (size_t i = 0; i < bitmap.size(); ++i) page.U8(198 + i, bitmap[i]);
  return page;
}

class PageChainTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    if (g_MdfFile.IsOpen()) g_MdfFile.Close();
    Reset();
  }
  static void Reset() {
    g_IamPageList.RemoveAll();
    g_ScanPageList.RemoveAll();
    g_NextPageChain.RemoveAll();
  }
  void Open(const SyntheticFile& file, const std::string& hint, size_t extra = 0) {
    ASSERT_TRUE(g_MdfFile.Open(CString::FromUtf8(file.Write(hint, extra))));
  }
};

TEST_F(PageChainTest, FullSlotsAndBitmap05GiveSlotPagesThenExtentsZeroAndSixteen) {
  SyntheticFile file(64);
  MakeIam(file.Page(20), 77, {30, 31, 32, 33, 34, 35, 36, 37}, 0, {0x05});
  Open(file, "iam05");
  CMdf_Repair::ReadIamPageList(20);
  EXPECT_EQ(g_IamObjectId, 77);
  EXPECT_EQ(IamList(), (std::vector<int64_t>{30, 31, 32, 33, 34, 35, 36, 37, 0, 16}));
  CMdf_Repair::ExpandExtentPages();
  std::vector<int64_t> expect{30, 31, 32, 33, 34, 35, 36, 37};
  for (int64_t p = 0; p < 8; ++p) expect.push_back(p);
  for (int64_t p = 16; p < 24; ++p) expect.push_back(p);
  EXPECT_EQ(ScanList(), expect);
}

TEST_F(PageChainTest, PreviousPageMeansNotAFirstIamPageAndNothingIsAppended) {
  SyntheticFile file(32);
  MakeIam(file.Page(20), 77, {30}, 0, {0xFF}).Prev(7);
  Open(file, "prev");
  CMdf_Repair::ReadIamPageList(20);
  EXPECT_TRUE(IamList().empty());
  EXPECT_EQ(g_IamObjectId, 77);
}

TEST_F(PageChainTest, EmptySlotZeroStillGivesEightLeadingEntries) {
  SyntheticFile file(32);
  MakeIam(file.Page(20), 77, {0, 0, 25}, 0, {0x02});
  Open(file, "slot0");
  CMdf_Repair::ReadIamPageList(20);
  EXPECT_EQ(IamList(), (std::vector<int64_t>{0, 0, 25, 0, 0, 0, 0, 0, 8}));
  CMdf_Repair::ExpandExtentPages();
  EXPECT_EQ(ScanList().size(), 16u);
  EXPECT_EQ(ScanList().back(), 15);
}

TEST_F(PageChainTest, BitmapOfA1MegabyteFileIsReadForItsFirstThreeBytes) {
  SyntheticFile file(128);  // 1 MB: n = 2
  MakeIam(file.Page(20), 77, {}, 0, {0x00, 0x80, 0x01, 0xFF});
  Open(file, "onemb");
  CMdf_Repair::ReadIamPageList(20);
  std::vector<int64_t> list = IamList();
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[8], 15 * 8);  // byte 1, bit 7: extent 15
  EXPECT_EQ(list[9], 16 * 8);  // byte 2, bit 0: extent 16; byte 3 is beyond the file
}

TEST_F(PageChainTest, Page10WithEmptySlotZeroTakesTheNextPageChainFromPage8) {
  SyntheticFile file(40);
  file.Page(8).Next(33);
  file.Page(33).Next(12);
  file.Page(12).Next(0);
  MakeIam(file.Page(10), 1, {0, 50, 51}, 0, {0xFF});
  Open(file, "chain10");
  CMdf_Repair::ReadIamPageList(10);
  EXPECT_EQ(IamList(), (std::vector<int64_t>{8, 33, 12}));
}

TEST_F(PageChainTest, LoopingNextPageChainEnds) {
  SyntheticFile file(40);
  file.Page(8).Next(33);
  file.Page(33).Next(12);
  file.Page(12).Next(8);
  Open(file, "loop");
  CMdf_Repair::ReadNextPageChain();
  EXPECT_EQ(std::vector<int32_t>(g_NextPageChain.begin(), g_NextPageChain.end()), (std::vector<int32_t>{8, 33, 12}));
}

// A table larger than one IAM page's interval: the second IAM page maps extents from its own start page.
TEST_F(PageChainTest, SecondIamPageOfTheChainCountsExtentsFromItsStartPage) {
  SyntheticFile file(400);
  MakeIam(file.Page(20), 77, {30, 31}, 0, {0x01}).Next(21);
  MakeIam(file.Page(21), 77, {90, 91}, 256, {0x03}).Prev(20);
  Open(file, "twoiam");
  CMdf_Repair::ReadIamPageList(20);
  // The single pages come from the first IAM page only; its extent 0, then the second page's 256 and 264.
  EXPECT_EQ(IamList(), (std::vector<int64_t>{30, 31, 0, 0, 0, 0, 0, 0, 0, 256, 264}));
}

TEST_F(PageChainTest, IamChainThatLoopsBackEnds) {
  SyntheticFile file(300);
  MakeIam(file.Page(20), 77, {30}, 0, {0x01}).Next(21);
  MakeIam(file.Page(21), 77, {}, 128, {0x01}).Prev(20).Next(20);
  Open(file, "iamloop");
  CMdf_Repair::ReadIamPageList(20);
  EXPECT_EQ(IamList(), (std::vector<int64_t>{30, 0, 0, 0, 0, 0, 0, 0, 0, 128}));
}

TEST_F(PageChainTest, IamPagePastTheEndGivesEightEmptyEntries) {
  SyntheticFile file(16);
  Open(file, "pastend");
  CMdf_Repair::ReadIamPageList(500);
  EXPECT_EQ(IamList(), std::vector<int64_t>(8, 0));
}

// On the 2000 fixtures the page lists of sysobjects (IAM 10), syscolumns (26) and sysindexes (13) hold
// exactly the data pages that carry the table's object id anywhere in the file.
TEST(PageChainsOnRealFiles, SystemTableListsCoverEveryDataPageOfTheTable) {
  for (const char* name : {"v539-northwind", "v539-pubs", "v539-model"}) {
    ScopedMdf mdf(MdfPath(name));
    ASSERT_TRUE(mdf.ok()) << name;
    const int64_t pages = static_cast<int64_t>(g_MdfFile.GetLength() / kPageSize);
    for (auto [iam, objectId] : std::vector<std::pair<int64_t, int32_t>>{{10, 1}, {26, 3}, {13, 2}}) {
      g_IamPageList.RemoveAll();
      g_ScanPageList.RemoveAll();
      CMdf_Repair::ReadIamPageList(iam);
      EXPECT_EQ(g_IamObjectId, objectId) << name << " IAM " << iam;
      CMdf_Repair::ExpandExtentPages();
      std::set<int64_t> listed;
      for (int64_t p : g_ScanPageList) {
        if (p < 1 || p >= pages) continue;
        CMdf_Repair::ReadPage(p);
        if (g_PageBuffer[kHeaderPageType] == 1 && ReadI32(g_PageBuffer + kHeaderObjectId) == objectId) listed.insert(p);
      }
      std::set<int64_t> everywhere;
      for (int64_t p = 0; p < pages; ++p) {
        CMdf_Repair::ReadPage(p);
        if (g_PageBuffer[kHeaderPageType] == 1 && ReadI32(g_PageBuffer + kHeaderObjectId) == objectId) everywhere.insert(p);
      }
      EXPECT_FALSE(listed.empty()) << name << " IAM " << iam;
      EXPECT_EQ(listed, everywhere) << name << " IAM " << iam;
    }
  }
  g_IamPageList.RemoveAll();
  g_ScanPageList.RemoveAll();
}

}  // namespace
