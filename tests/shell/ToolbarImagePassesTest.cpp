// The toolbar's grey and dark passes: the worked values, the transparent colour, and a strip whose
// rows are padded (266 pixels x 3 bytes = 798, padded to 800).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/image/ToolbarImagePasses.h"

namespace {

struct DarkCase { uint8_t in, out; };

TEST(ToolbarImagePasses, WorkedValues) {
  for (const DarkCase& c : {DarkCase{64, 36}, DarkCase{128, 97}, DarkCase{255, 255},
                            DarkCase{0, 0}, DarkCase{29, 12}}) {
    EXPECT_EQ(ToolbarDarkValue(c.in), c.out) << int(c.in);
  }
  EXPECT_EQ(ToolbarGreyValue(128, 128, 128), 180);  // luminance 128
  EXPECT_EQ(ToolbarGreyValue(255, 255, 255), 255);
  EXPECT_EQ(ToolbarGreyValue(0, 0, 0), 0);
  EXPECT_EQ(ToolbarGreyValue(0, 1, 0), 12);          // luminance 0.587
}

// Fills a 24-bit buffer whose every row holds the same pixels (a varied pattern) and whose padding
// bytes hold 0xA5, so that a pass touching them shows.
std::vector<uint8_t> PaddedStrip(int width, int height) {
  const size_t stride = DibRowStride(width, 24);
  std::vector<uint8_t> buffer(stride * height, 0xA5);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &buffer[y * stride + x * 3];
      if (x % 7 == 0) { p[0] = p[1] = p[2] = 12; continue; }  // transparent
      p[0] = uint8_t(x * 5); p[1] = uint8_t(x * 3 + 40); p[2] = uint8_t(255 - x);
    }
  }
  return buffer;
}

TEST(ToolbarImagePasses, PaddedRowsAreConvertedAlikeAndPaddingIsLeftAlone) {
  const int width = 266, height = 5;
  ASSERT_EQ(DibRowStride(width, 24), 800u);
  for (ToolbarPass pass : {ToolbarPass::Grey, ToolbarPass::Dark}) {
    const std::vector<uint8_t> source = PaddedStrip(width, height);
    // The target is exactly as large as the rows (the sanitizer build sees any byte past it).
    std::vector<uint8_t> target(source.size(), 0x5A);
    ASSERT_TRUE(ApplyToolbarPass(pass, source.data(), target.data(), target.size(), width, height, 24));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* in = &source[y * 800 + x * 3];
        const uint8_t* out = &target[y * 800 + x * 3];
        uint8_t expected[3];
        if (in[0] == 12 && in[1] == 12 && in[2] == 12) {
          expected[0] = expected[1] = expected[2] = 12;
        } else if (pass == ToolbarPass::Grey) {
          expected[0] = expected[1] = expected[2] = ToolbarGreyValue(in[2], in[1], in[0]);
        } else {
          for (int i = 0; i < 3; ++i) expected[i] = ToolbarDarkValue(in[i]);
        }
        ASSERT_EQ(out[0], expected[0]) << "row " << y << " pixel " << x;
        ASSERT_EQ(out[1], expected[1]) << "row " << y << " pixel " << x;
        ASSERT_EQ(out[2], expected[2]) << "row " << y << " pixel " << x;
        // Every row is the first row's conversion.
        ASSERT_EQ(0, memcmp(out, &target[x * 3], 3)) << "row " << y << " pixel " << x;
      }
      EXPECT_EQ(target[y * 800 + 798], 0x5A) << "padding of row " << y;
      EXPECT_EQ(target[y * 800 + 799], 0x5A) << "padding of row " << y;
    }
  }
}

TEST(ToolbarImagePasses, PassesWorkInPlace) {
  std::vector<uint8_t> buffer = PaddedStrip(266, 3);
  const std::vector<uint8_t> original = buffer;
  std::vector<uint8_t> separate(buffer.size(), 0xA5);
  ASSERT_TRUE(ApplyToolbarPass(ToolbarPass::Dark, original.data(), separate.data(), separate.size(), 266, 3, 24));
  ASSERT_TRUE(ApplyToolbarPass(ToolbarPass::Dark, buffer.data(), buffer.data(), buffer.size(), 266, 3, 24));
  EXPECT_EQ(buffer, separate);
}

TEST(ToolbarImagePasses, ComputedTransparentColourBecomesTransparent) {
  // One 24-bit row of two pixels (stride 8): a dark grey of 29 and a green of 1.
  const std::vector<uint8_t> source = {29, 29, 29, 0, 1, 0, 0, 0};
  std::vector<uint8_t> dark(8, 0), grey(8, 0);
  ASSERT_TRUE(ApplyToolbarPass(ToolbarPass::Dark, source.data(), dark.data(), 8, 2, 1, 24));
  ASSERT_TRUE(ApplyToolbarPass(ToolbarPass::Grey, source.data(), grey.data(), 8, 2, 1, 24));
  EXPECT_EQ(std::vector<uint8_t>(dark.begin(), dark.begin() + 3), (std::vector<uint8_t>{12, 12, 12}));
  EXPECT_EQ(std::vector<uint8_t>(grey.begin() + 3, grey.begin() + 6), (std::vector<uint8_t>{12, 12, 12}));
}

TEST(ToolbarImagePasses, ThirtyTwoBitPixelsKeepTheirAlpha) {
  const std::vector<uint8_t> source = {64, 128, 255, 77, 12, 12, 12, 0};
  std::vector<uint8_t> target = {0, 0, 0, 200, 0, 0, 0, 201};
  ASSERT_TRUE(ApplyToolbarPass(ToolbarPass::Dark, source.data(), target.data(), 8, 2, 1, 32));
  EXPECT_EQ(target, (std::vector<uint8_t>{36, 97, 255, 200, 12, 12, 12, 201}));
}

TEST(ToolbarImagePasses, RefusesBuffersThatDoNotFit) {
  std::vector<uint8_t> source(799, 1), target(799, 7);  // one byte short of a 266-pixel row
  EXPECT_FALSE(ApplyToolbarPass(ToolbarPass::Grey, source.data(), target.data(), 799, 266, 1, 24));
  EXPECT_FALSE(ApplyToolbarPass(ToolbarPass::Grey, source.data(), target.data(), 799, 0, 1, 24));
  EXPECT_FALSE(ApplyToolbarPass(ToolbarPass::Grey, source.data(), target.data(), 799, 4, 1, 16));
  EXPECT_FALSE(ApplyToolbarPass(ToolbarPass::Grey, source.data(), target.data(), 799, 4, -1, 24));
  EXPECT_EQ(target, std::vector<uint8_t>(799, 7));
}

}  // namespace
