// Number texts written straight into a character buffer, the forms printf's %d, %u, %lld and %0Nd give,
// for the value formatter's hot paths (one call per cell of every row).
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

#include "framework/String.h"

// Room for any text written here: 20 digits and a sign.
constexpr int kDigitTextRoom = 24;

// The decimal digits of value, with a leading '-' for a negative one; returns the end.
template <typename Integer>
char* WriteDecimal(char* out, Integer value) {
  return std::to_chars(out, out + kDigitTextRoom, value).ptr;
}

// The digits of value padded with leading zeros to width (printf's %0*llu); wider values keep every digit.
inline char* WritePadded(char* out, uint64_t value, int width) {
  char digits[kDigitTextRoom];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (int n = static_cast<int>(end - digits); n < width; ++n) *out++ = '0';
  for (const char* d = digits; d < end; ++d) *out++ = *d;
  return out;
}

// ASCII characters as the program's text.
inline CString AsciiText(const char* begin, const char* end) { return CString(std::u16string(begin, end)); }
