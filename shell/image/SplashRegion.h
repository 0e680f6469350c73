// The shape of the splash window, computed from its picture: every pixel that is not the key colour
// belongs to the window. Portable: works on a plain top-down buffer of 32-bit pixels, as the Windows
// side reads them from the picture; the Windows side joins the rectangles into a region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The colour cut away around the splash picture: red 255, green 0, blue 240.
constexpr uint8_t kSplashKeyR = 255;
constexpr uint8_t kSplashKeyG = 0;
constexpr uint8_t kSplashKeyB = 240;

// One rectangle of the shape, in picture pixels: left and top inclusive, right and bottom exclusive.
struct SplashRect {
  int left;
  int top;
  int right;
  int bottom;
};

// Scans `height` rows of `width` pixels (row 0 at the top; each row `stride` bytes; pixel bytes blue,
// green, red, unused) left to right, and returns one rectangle, one pixel high, for each maximal run
// of pixels whose colour is not exactly (keyR, keyG, keyB); a run ends at the row's last pixel and
// never continues into the next row. Rows come out top to bottom, runs left to right. A picture with
// no key pixel gives one full-width rectangle per row; a picture of the key colour only gives none.
// Returns nothing for sizes that do not describe such a buffer (stride below width * 4, `size` too
// small); never reads at or past `size`.
std::vector<SplashRect> CollectSplashRuns(const uint8_t* pixels, size_t size, int width, int height,
                                          size_t stride, uint8_t keyR = kSplashKeyR,
                                          uint8_t keyG = kSplashKeyG, uint8_t keyB = kSplashKeyB);

// Top-left corner that centres a picture in an area: (area - picture) / 2 in integer division, on
// each axis. A picture larger than the area gets a negative coordinate, as the division gives.
struct SplashPoint {
  int x;
  int y;
};
SplashPoint CentreSplash(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);
