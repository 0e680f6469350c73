/*
 * Recolours a button strip pixel by pixel, after checking that the buffer can hold the rows
 * described. Each pixel is either kept, as the transparent colour, or sent through the grey or the
 * dark curve. The passes keep no state, so a result depends only on the arguments.
 */
#include "shell/image/ToolbarImagePasses.h"

#include <cmath>

uint8_t ToolbarGreyValue(uint8_t red, uint8_t green, uint8_t blue) {
  // Pure red has luminance 76.245, and 255 * sqrt(0.299) is 139.4, so it becomes grey 139.
  const double luminance = 0.299 * red + 0.587 * green + 0.114 * blue;
  // Truncation toward zero; the value never exceeds 255 since the luminance never exceeds 255.
  return static_cast<uint8_t>(255.0 * std::sqrt(luminance / 255.0));
}

uint8_t ToolbarDarkValue(uint8_t channel) {
  return static_cast<uint8_t>(255.0 * std::pow(channel / 255.0, 1.4));
}

size_t DibRowStride(int width, int bitsPerPixel) {
  if (width <= 0 || bitsPerPixel <= 0) return 0;
  // Three pixels at 24 bits are 72 bits: (72 + 31) / 32 is 3, times 4 gives 12 bytes for 9 bytes
  // of colour.
  return ((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32) * 4;
}

bool ApplyToolbarPass(ToolbarPass pass, const uint8_t* source, uint8_t* target, size_t size,
                      int width, int height, int bitsPerPixel) {
  if (source == nullptr || target == nullptr || width <= 0 || height <= 0) return false;
  if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  const size_t stride = DibRowStride(width, bitsPerPixel);
  const size_t rows = static_cast<size_t>(height);
  // Dividing the size avoids the overflow that rows * stride could cause.
  if (stride == 0 || rows > size / stride) return false;

  const size_t pixelBytes = static_cast<size_t>(bitsPerPixel / 8);
  for (size_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + row * stride;
    uint8_t* out = target + row * stride;
    for (int x = 0; x < width; ++x, in += pixelBytes, out += pixelBytes) {
      const uint8_t blue = in[0], green = in[1], red = in[2];
      if (red == kToolbarTransparentR && green == kToolbarTransparentG &&
          blue == kToolbarTransparentB) {
        // Grey would turn 12 into 55, which the image lists would no longer treat as transparent.
        out[0] = blue; out[1] = green; out[2] = red;
        continue;
      }
      if (pass == ToolbarPass::Grey) {
        const uint8_t grey = ToolbarGreyValue(red, green, blue);
        out[0] = grey; out[1] = grey; out[2] = grey;
      } else {
        out[0] = ToolbarDarkValue(blue);
        out[1] = ToolbarDarkValue(green);
        out[2] = ToolbarDarkValue(red);
      }
    }
  }
  return true;
}
