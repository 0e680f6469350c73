// Floating-point texts that read back to the stored value.
#include "reader/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The "%f" text of value: six digits after the point, correctly rounded.
std::string FixedText(double value) {
  char buffer[400];  // the largest double has 309 integer digits
  if (!std::isfinite(value)) {
    // Only damage makes these; the C library's own words for them (the libraries differ on a NaN's sign).
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
  }
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
  return std::string(buffer, end);
}

// The number a text reads back to, as the C library's strtof/strtod read it (a subnormal included).
template <typename Float>
Float ReadBack(const std::string& text) {
  Float value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) return value;
  return static_cast<Float>(sizeof(Float) == sizeof(float) ? std::strtof(text.c_str(), nullptr)
                                                           : std::strtod(text.c_str(), nullptr));
}

// Integer part of "%f" text as a signed 32-bit number: leading sign and digits, saturating at the
// 32-bit range (the behaviour of the wide-string conversion where long is 32 bits).
int32_t LeadingInt32(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX + 1LL) value = INT32_MAX + 1LL;  // saturated; more digits change nothing
  }
  if (negative) return value > INT32_MAX ? INT32_MIN : static_cast<int32_t>(-value);
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

// The shortest "%.*g" text of 1 .. maxDigits significant digits that ReadsBack accepts.
template <typename ReadsBack>
std::string ShortestText(double value, int maxDigits, ReadsBack readsBack) {
  char buffer[64];
  std::string text;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits).ptr;
    text.assign(buffer, end);
    if (readsBack(text)) break;
  }
  return text;
}

}  // namespace

CString FormatRealText(float value) {
  std::string text = FixedText(static_cast<double>(value));
  if (std::isfinite(value) && ReadBack<float>(text) != value) {
    text = ShortestText(value, 9, [value](const std::string& t) { return ReadBack<float>(t) == value; });
  }
  return CString(std::u16string(text.begin(), text.end()));
}

CString FormatFloatText(double value) {
  std::string text = FixedText(value);
  const int32_t whole = LeadingInt32(text.substr(0, text.find('.')));
  if (whole != 0 && value / whole == 1.0) {
    char digits[16];
    text.assign(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
  } else if (value == 0) {
    text = "0";
  }
  // value / whole can round to 1.0 for a value just off a large whole number; the read-back test
  // catches that as well as the small values "%f" cuts to zeros.
  if (std::isfinite(value) && ReadBack<double>(text) != value) {
    text = ShortestText(value, 17, [value](const std::string& t) { return ReadBack<double>(t) == value; });
  }
  return CString(std::u16string(text.begin(), text.end()));
}
