// The splash shape from its picture: runs of non-key pixels, row by row, on small synthetic pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/image/SplashRegion.h"

namespace {

// A picture drawn as text, one string per row: 'K' the key colour, 'k' RGB(255, 0, 241) (one off the
// key), anything else an ordinary colour. Rows are padded by `padding` zero bytes (black).
struct Picture {
  std::vector<uint8_t> bytes;
  int width = 0, height = 0;
  size_t stride = 0;
};

Picture Draw(const std::vector<std::string>& rows, size_t padding = 0) {
  Picture p;
  p.height = int(rows.size());
  p.width = int(rows[0].size());
  p.stride = size_t(p.width) * 4 + padding;
  p.bytes.assign(p.stride * p.height, 0);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      uint8_t* px = &p.bytes[y * p.stride + x * 4];
      switch (rows[y][x]) {
        case 'K': px[0] = 240; px[1] = 0; px[2] = 255; break;
        case 'k': px[0] = 241; px[1] = 0; px[2] = 255; break;
        default: px[0] = 30; px[1] = 60; px[2] = 90; break;
      }
    }
  }
  return p;
}

std::string Describe(const std::vector<SplashRect>& runs) {
  std::string text;
  for (const SplashRect& r : runs) {
    text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
            std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
  }
  return text;
}

std::string Runs(const Picture& p) {
  return Describe(CollectSplashRuns(p.bytes.data(), p.bytes.size(), p.width, p.height, p.stride));
}

TEST(SplashRegion, KeyColouredBorderIsCutAwayButANearKeyPixelStays) {
  const Picture p = Draw({"KKkKKK",
                          "K####K",
                          "K#KK#K",
                          "KKKKKK"});
  EXPECT_EQ(Runs(p), "(2,0-3,1)(1,1-5,2)(1,2-2,3)(4,2-5,3)");
}

TEST(SplashRegion, RunsEndAtTheRowsLastPixelAndNeverContinue) {
  // Row 0: last column key, the one left of it not: the run stops before the last column.
  // Row 1: a single non-key pixel in the last column gives one pixel; row 2 gives nothing.
  // Row 3: a run reaching the last column ends after it; row 4 starts a run anew.
  const Picture p = Draw({"K##K",
                          "KKK#",
                          "KKKK",
                          "KK##",
                          "#KKK"});
  EXPECT_EQ(Runs(p), "(1,0-3,1)(3,1-4,2)(2,3-4,4)(0,4-1,5)");
}

TEST(SplashRegion, NoKeyGivesFullRowsAndOnlyKeyGivesNothing) {
  EXPECT_EQ(Runs(Draw({"###", "###"})), "(0,0-3,1)(0,1-3,2)");
  EXPECT_EQ(Runs(Draw({"KKK", "KKK"})), "");
}

TEST(SplashRegion, RowPaddingIsNotPartOfThePicture) {
  // The padding bytes between the rows hold ordinary colours; they must not be read as pixels.
  Picture p = Draw({"#K", "K#"}, 4);
  p.bytes[8] = 1;  // the first row's padding
  EXPECT_EQ(Runs(p), "(0,0-1,1)(1,1-2,2)");
}

TEST(SplashRegion, ManyRunsGrowTheArray) {
  // 101 alternating pixels per row: 51 runs per row, more than one growth step of the array.
  std::string row;
  for (int x = 0; x < 101; ++x) row += (x % 2 == 0) ? '#' : 'K';
  const Picture p = Draw({row, row, row});
  const auto runs = CollectSplashRuns(p.bytes.data(), p.bytes.size(), p.width, p.height, p.stride);
  ASSERT_EQ(runs.size(), 153u);
  EXPECT_EQ(runs[152].left, 100);
  EXPECT_EQ(runs[152].right, 101);
  EXPECT_EQ(runs[152].top, 2);
}

TEST(SplashRegion, RefusesBuffersThatDoNotFit) {
  const Picture p = Draw({"##", "##"});
  // One byte short of the last row, a stride below the row, and a missing buffer.
  EXPECT_TRUE(CollectSplashRuns(p.bytes.data(), p.bytes.size() - 1, 2, 2, p.stride).empty());
  EXPECT_TRUE(CollectSplashRuns(p.bytes.data(), p.bytes.size(), 2, 2, 7).empty());
  EXPECT_TRUE(CollectSplashRuns(nullptr, 16, 2, 2, 8).empty());
}

TEST(SplashRegion, CentringHalvesTheRemainderInIntegerDivision) {
  const SplashPoint a = CentreSplash(1280, 1024, 480, 300);
  EXPECT_EQ(a.x, 400);
  EXPECT_EQ(a.y, 362);
  const SplashPoint b = CentreSplash(1279, 1001, 480, 300);
  EXPECT_EQ(b.x, 399);
  EXPECT_EQ(b.y, 350);
  const SplashPoint c = CentreSplash(400, 200, 480, 300);  // larger than the area
  EXPECT_EQ(c.x, -40);
  EXPECT_EQ(c.y, -50);
}

}  // namespace
