// Floating-point texts that read back to the stored value.
#include "reader/FloatText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Printf(const char* format, double value) {
  char buffer[400];  // "%f" of the largest double has 309 integer digits
  std::snprintf(buffer, sizeof(buffer), format, value);
  return buffer;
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
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(buffer, sizeof(buffer), "%.*g", digits, value);
    if (readsBack(buffer)) break;
  }
  return buffer;
}

}  // namespace

CString FormatRealText(float value) {
  std::string text = Printf("%f", static_cast<double>(value));
  if (std::isfinite(value) && std::strtof(text.c_str(), nullptr) != value) {
    text = ShortestText(value, 9, [value](const char* t) { return std::strtof(t, nullptr) == value; });
  }
  return CString(text.c_str());
}

CString FormatFloatText(double value) {
  std::string text = Printf("%f", value);
  const int32_t whole = LeadingInt32(text.substr(0, text.find('.')));
  if (whole != 0 && value / whole == 1.0) {
    text = std::to_string(whole);
  } else if (value == 0) {
    text = "0";
  }
  // value / whole can round to 1.0 for a value just off a large whole number; the read-back test
  // catches that as well as the small values "%f" cuts to zeros.
  if (std::isfinite(value) && std::strtod(text.c_str(), nullptr) != value) {
    text = ShortestText(value, 17, [value](const char* t) { return std::strtod(t, nullptr) == value; });
  }
  return CString(text.c_str());
}
