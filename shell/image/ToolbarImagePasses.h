// The two pixel passes that turn the toolbar's stored button pictures into the pictures shown for
// unavailable commands (grey) and under the mouse (darker). Portable: they work on a plain buffer of
// device-independent rows, as the Windows side reads them from the button strip.
#pragma once

#include <cstddef>
#include <cstdint>

// The colour of the button strip that the image lists treat as transparent.
constexpr uint8_t kToolbarTransparentR = 12;
constexpr uint8_t kToolbarTransparentG = 12;
constexpr uint8_t kToolbarTransparentB = 12;

// Grey of a pixel: floor(255 * sqrt(luminance / 255)) with luminance 0.299 R + 0.587 G + 0.114 B,
// in double precision. A pixel of luminance 128 gives 180.
uint8_t ToolbarGreyValue(uint8_t red, uint8_t green, uint8_t blue);

// Darker channel: floor(255 * (c / 255)^1.4) in double precision. 64 gives 36, 128 gives 97, 255 255.
uint8_t ToolbarDarkValue(uint8_t channel);

// Bytes of one row of a bitmap of `width` pixels at `bitsPerPixel` (24 or 32), padded to a multiple
// of 4 as device-independent rows are.
size_t DibRowStride(int width, int bitsPerPixel);

enum class ToolbarPass { Grey, Dark };

// Reads `height` rows of `width` pixels from `source` and writes the pass's result into `target`
// (both `size` bytes, rows of DibRowStride bytes; pixel bytes blue, green, red and, at 32 bits,
// alpha). A pixel of exactly the transparent colour is copied unchanged; every other pixel gets the
// pass's colour (grey: all three bytes the grey value; dark: each colour byte darkened). Alpha bytes
// and the rows' padding bytes of `target` are left as they are. Returns false, writing nothing, when
// the sizes do not describe such a buffer (non-positive width or height, other depths, `size` too
// small); never touches a byte at or past `size`. `source` and `target` may be the same buffer.
bool ApplyToolbarPass(ToolbarPass pass, const uint8_t* source, uint8_t* target, size_t size,
                      int width, int height, int bitsPerPixel);
