#include "shell/image/SplashRegion.h"

std::vector<SplashRect> CollectSplashRuns(const uint8_t* pixels, size_t size, int width, int height,
                                          size_t stride, uint8_t keyR, uint8_t keyG, uint8_t keyB) {
  std::vector<SplashRect> runs;
  if (pixels == nullptr || width <= 0 || height <= 0) return runs;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  if (stride < rowBytes) return runs;
  const size_t rows = static_cast<size_t>(height);
  // The last row needs only rowBytes, not a full stride.
  if (size < rowBytes || (rows - 1) > (size - rowBytes) / stride) return runs;

  // The array grows in steps of 40 rectangles, which keeps the re-allocations few for a typical
  // picture with one or two runs per row.
  constexpr size_t kGrowth = 40;
  runs.reserve(kGrowth);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    int runStart = -1;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * 4;
      const bool isKey = p[2] == keyR && p[1] == keyG && p[0] == keyB;
      if (!isKey && runStart < 0) runStart = x;
      if (runStart >= 0 && (isKey || x == width - 1)) {
        if (runs.size() == runs.capacity()) runs.reserve(runs.capacity() + kGrowth);
        runs.push_back(SplashRect{runStart, y, isKey ? x : x + 1, y + 1});
        runStart = -1;
      }
    }
  }
  return runs;
}

SplashPoint CentreSplash(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
  return SplashPoint{(areaWidth - pictureWidth) / 2, (areaHeight - pictureHeight) / 2};
}
