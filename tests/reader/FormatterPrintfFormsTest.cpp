// The formatter writes its number, money, date and float texts with its own digit code; here random
// values of each type are compared with the printf forms those texts are defined by, computed
// independently (the calendar by whole eras and years, the decimal magnitude through the 128-bit integer).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "reader/LongInt.h"
#include "reader/MdfRepair.h"

namespace {

// The attribute lets the compiler check each call's arguments against its format text. It needs
// this separate declaration because GCC does not accept it in that place on a definition.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  // The longest text is "%f" of a double near 1.8e308: a sign, 309 digits, a point and six
  // decimals, 317 characters, so nothing is cut off.
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Day number (0 = 0001-01-01) to year, month, day by whole 400-year eras, then years, then months.
bool ReferenceCivil(int64_t day, int* year, int* month, int* dayOfMonth) {
  // Day 3652058 is 9999-12-31. Outside the range the outputs stay unset, so callers must test the
  // result before using them.
  if (day < 0 || day > 3652058) return false;
  auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  // A 400-year era has 146097 days. Day 693595 lies in era 4, so y starts at 1601 with 109207 days
  // left; the years 1601 to 1899 use up exactly those, which gives 1900-01-01.
  int y = 1 + static_cast<int>(day / 146097) * 400;
  day %= 146097;
  while (day >= (leap(y) ? 366 : 365)) day -= leap(y++) ? 366 : 365;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int m = 0;
  while (day >= kDays[m] + (m == 1 && leap(y))) day -= kDays[m] + (m == 1 && leap(y)), ++m;
  *year = y;
  *month = m + 1;
  *dayOfMonth = static_cast<int>(day) + 1;
  return true;
}

// The hour is not padded: day 693595 with second 3661 gives "01/01/1900 1:01:01". A day outside
// the calendar gives empty text.
std::string UsForm(int64_t day, int64_t second) {
  int y, m, d;
  if (!ReferenceCivil(day, &y, &m, &d)) return "";
  return Printf("%02d/%02d/%04d %d:%02d:%02d", m, d, y, static_cast<int>(second / 3600),
                static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
}

std::string IsoDate(int64_t day) {
  int y, m, d;
  if (!ReferenceCivil(day, &y, &m, &d)) return "";
  return Printf("%04d-%02d-%02d", y, m, d);
}

// units counts steps of 10^-scale seconds since midnight: 3661007 at scale 3 is 3661 seconds and 7
// steps, "01:01:01.007". Scale 0 writes no point.
std::string IsoTime(uint64_t units, int scale) {
  uint64_t per = 1;
  for (int i = 0; i < scale; ++i) per *= 10;
  uint64_t s = units / per;
  std::string text = Printf("%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                            static_cast<int>(s % 60));
  if (scale > 0) text += Printf(".%0*llu", scale, static_cast<unsigned long long>(units % per));
  return text;
}

// Reads n little-endian bytes without sign extension, so signed types are cast to their own width
// by the caller: FE FF is 65534 here and -2 as int16_t.
uint64_t Unsigned(const uint8_t* b, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

// The float forms: "%f", whole numbers of float as "%d", and the shortest "%.*g" that reads back.
std::string RealForm(float f) {
  std::string text = Printf("%f", static_cast<double>(f));
  // Six decimals lose small values: 1e-45f prints as "0.000000", reads back as 0 and goes on to
  // "%.*g". Nine digits are enough for a float. NaN must stay out because it never equals itself.
  if (std::isfinite(f) && std::strtof(text.c_str(), nullptr) != f)
    for (int digits = 1; digits <= 9; ++digits)
      if (std::strtof((text = Printf("%.*g", digits, static_cast<double>(f))).c_str(), nullptr) == f) break;
  return text;
}

std::string FloatForm(double d) {
  std::string text = Printf("%f", d);
  long long whole = std::strtoll(text.c_str(), nullptr, 10);
  // The clamp keeps the int32_t casts below in range. 2147483648.0 becomes 2147483647 here, the
  // quotient is then not 1, and the text stays "2147483648.000000".
  if (whole > INT32_MAX) whole = INT32_MAX;
  if (whole < INT32_MIN) whole = INT32_MIN;
  // Testing whole first avoids a division by zero. Negative zero reaches the next branch and loses
  // its sign: "0".
  if (whole != 0 && d / static_cast<int32_t>(whole) == 1.0) text = Printf("%d", static_cast<int>(whole));
  else if (d == 0) text = "0";
  if (std::isfinite(d) && std::strtod(text.c_str(), nullptr) != d)
    for (int digits = 1; digits <= 17; ++digits)
      if (std::strtod((text = Printf("%.*g", digits, d)).c_str(), nullptr) == d) break;
  return text;
}

// Byte 0 is the sign (0 means negative), the rest a little-endian magnitude, walked from the top
// byte down to build hex text. CLongInt is signed, so a 16-byte magnitude with its top bit set
// reads as negative and gives empty text.
std::string DecimalForm(const uint8_t* b, int length, int scale) {
  std::u16string hex;
  for (int i = length - 1; i >= 1; --i) hex += CString(Printf("%02X", b[i]).c_str()).str();
  CLongInt magnitude{CString(hex)};
  if (magnitude.IsNegative()) return "";
  std::string digits = magnitude.ToDecimalString().ToUtf8();
  if (scale != 0) {
    // Padding guarantees a digit before the point: "7" at scale 2 becomes "007", then "0.07".
    if (digits.size() <= static_cast<size_t>(scale)) digits.insert(0, scale + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale, 1, '.');
  }
  return b[0] == 0 ? "-" + digits : digits;
}

std::string Expected(uint8_t type, const uint8_t* b, int length, int scale) {
  switch (type) {
    case 48: return Printf("%u", b[0]);
    case 52: return Printf("%d", static_cast<int16_t>(Unsigned(b, 2)));
    case 56: return Printf("%d", static_cast<int32_t>(Unsigned(b, 4)));
    case 127: return Printf("%lld", static_cast<long long>(Unsigned(b, 8)));
    case 60:
    case 122: {
      int64_t units = type == 60 ? static_cast<int64_t>(Unsigned(b, 8)) : static_cast<int32_t>(Unsigned(b, 4));
      // Negating as unsigned also works for the smallest int64_t. The separate sign keeps values
      // between -1 and 0 negative: -5000 units give "-0.5000".
      uint64_t mag = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
      return Printf("%s%llu.%04llu", units < 0 ? "-" : "", static_cast<unsigned long long>(mag / 10000),
                    static_cast<unsigned long long>(mag % 10000));
    }
    case 61: {
      uint32_t ticks = static_cast<uint32_t>(Unsigned(b, 4));
      // Ticks are 1/300 second, so three make a hundredth, and 8640000 hundredths make a day.
      // Noise ticks beyond one day carry into the date.
      int64_t hundredths = static_cast<int64_t>(static_cast<int32_t>(Unsigned(b + 4, 4))) * 8640000 + ticks / 3;
      // Rounds down, not toward zero, so that the time of day left over is never negative for
      // dates before 1900.
      int64_t day = hundredths >= 0 ? hundredths / 8640000 : -((-hundredths + 8640000 - 1) / 8640000);
      std::string text = UsForm(693595 + day, (hundredths - day * 8640000) / 100);
      // Rounds ticks to the nearest millisecond: 1 gives .003, 2 gives .007 and 299 gives .997, so
      // no carry into the seconds can occur.
      if (!text.empty() && ticks % 300 != 0) text += Printf(".%03u", (ticks % 300 * 10 + 1) / 3);
      return text;
    }
    case 58: {
      // Days come from the second pair of bytes, minutes from the first; minutes past 1439 carry
      // into the day.
      int64_t minutes = static_cast<int64_t>(Unsigned(b + 2, 2)) * 1440 + Unsigned(b, 2);
      return UsForm(693595 + minutes / 1440, minutes % 1440 * 60);
    }
    case 40: return IsoDate(static_cast<int64_t>(Unsigned(b, 3)));
    case 41: case 42: case 43: {
      // These widths hold a full day of steps: 8640000 at scale 2 fits 3 bytes, 864000000 at scale
      // 4 fits 4, and 864000000000 at scale 7 fits 5.
      const int timeBytes = scale <= 2 ? 3 : scale <= 4 ? 4 : 5;
      uint64_t per = 1;
      for (int i = 0; i < scale; ++i) per *= 10;
      uint64_t units = Unsigned(b, timeBytes);
      if (units >= 86400 * per) return "";
      if (type == 41) return IsoTime(units, scale);
      int64_t day = static_cast<int64_t>(Unsigned(b + timeBytes, 3));
      if (type == 43) {
        int offset = static_cast<int16_t>(Unsigned(b + timeBytes + 3, 2));
        if (offset < -840 || offset > 840) return "";
        // The offset in minutes is added to the stored time before printing. At scale 0, 82800
        // (23:00) with offset 120 becomes 90000: shift is 1 and the text shows 01:00:00 on the
        // next day with +02:00.
        int64_t shifted = static_cast<int64_t>(units) + offset * 60 * static_cast<int64_t>(per);
        int64_t perDay = static_cast<int64_t>(86400 * per);
        int64_t shift = shifted >= 0 ? shifted / perDay : -((-shifted + perDay - 1) / perDay);
        std::string date = IsoDate(day + shift);
        if (date.empty()) return "";
        int mag = offset < 0 ? -offset : offset;
        return date + " " + IsoTime(static_cast<uint64_t>(shifted - shift * perDay), scale) +
               Printf(" %c%02d:%02d", offset < 0 ? '-' : '+', mag / 60, mag % 60);
      }
      std::string date = IsoDate(day);
      return date.empty() ? "" : date + " " + IsoTime(units, scale);
    }
    case 59: {
      float f;
      std::memcpy(&f, b, 4);
      return RealForm(f);
    }
    case 62: {
      double d;
      std::memcpy(&d, b, 8);
      return FloatForm(d);
    }
    case 106: return DecimalForm(b, length, scale);
    default: return "?";
  }
}

// Random bytes for a type: half of them plain noise, half a value in the type's ordinary range.
std::vector<uint8_t> RandomValue(std::mt19937_64& random, uint8_t type, int length, int scale) {
  // 17 bytes fit the longest case, a decimal's sign byte and 16 magnitude bytes; shorter types
  // leave noise behind their value.
  std::vector<uint8_t> b(17);
  for (uint8_t& x : b) x = static_cast<uint8_t>(random());
  if (random() & 1) return b;
  auto put = [&](size_t at, uint64_t v, int n) { for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i)); };
  switch (type) {
    // Ticks stay within one day, and the day numbers run from -53690 (1753-01-01) to 2904773,
    // inside the calendar.
    case 61: put(0, random() % (300u * 86400), 4); put(4, static_cast<uint64_t>(static_cast<int64_t>(random() % 2958464) - 53690), 4); break;
    case 58: put(2, random() % 65536, 2); put(0, random() % 1440, 2); break;
    case 40: put(0, random() % 3652059, 3); break;
    case 41: case 42: case 43: {
      uint64_t per = 1;
      for (int i = 0; i < scale; ++i) per *= 10;
      const int tb = scale <= 2 ? 3 : scale <= 4 ? 4 : 5;
      put(0, random() % (86400 * per), tb);
      put(tb, random() % 3652059, 3);
      // 1681 values, shifted to run from -840 to 840, both limits included.
      if (type == 43) put(tb + 3, static_cast<uint64_t>(static_cast<int64_t>(random() % 1681) - 840), 2);
      break;
    }
    // Dividing by a power of two up to 2048 gives exact binary fractions, some with more than six
    // decimals, so both branches of RealForm are reached.
    case 59: { float f = static_cast<float>(static_cast<int64_t>(random() % 2000001) - 1000000) / (1 << (random() % 12)); std::memcpy(b.data(), &f, 4); break; }
    case 62: { double d = static_cast<double>(static_cast<int64_t>(random() % 20000000001) - 10000000000) / (1 << (random() % 12)); std::memcpy(b.data(), &d, 8); break; }
    // Clears the magnitude from a random byte upward, at least its top byte, so sizes vary down to
    // zero and the 16-byte form never reads as negative.
    case 106: b[0] = static_cast<uint8_t>(random() & 1); for (int i = 1 + static_cast<int>(random() % (length - 1)); i < length; ++i) b[i] = 0; break;
    default: break;
  }
  return b;
}

TEST(FormatterPrintfForms, RandomValuesOfEveryTypeGiveThePrintfTexts) {
  struct TypeCase {
    uint8_t type;
    int16_t length;
    uint8_t scale;
  };
  const TypeCase kCases[] = {
      {48, 1, 0},  {52, 2, 0},  {56, 4, 0},  {127, 8, 0}, {60, 8, 0},  {122, 4, 0}, {61, 8, 0},
      {58, 4, 0},  {40, 3, 0},  {41, 3, 0},  {41, 4, 3},  {41, 5, 7},  {42, 6, 0},  {42, 8, 7},
      {43, 8, 0},  {43, 10, 7}, {59, 4, 0},  {62, 8, 0},  {106, 5, 0}, {106, 9, 2}, {106, 13, 5},
      {106, 17, 10}, {106, 17, 0},
  };
  // The fixed seed makes a failure repeat. The generator is shared, so adding or moving a case
  // changes the values of those after it.
  std::mt19937_64 random(20261219);
  for (const TypeCase& c : kCases) {
    _SYSCOLUMNS column;
    column.m_typeId = c.type;
    column.m_length = c.length;
    column.m_scale = c.scale;
    for (int i = 0; i < 3000; ++i) {
      std::vector<uint8_t> b = RandomValue(random, c.type, c.length, c.scale);
      const std::string expected = Expected(c.type, b.data(), c.length, c.scale);
      const std::string got = CMdf_Repair::FormatColumnValue(b.data(), c.length, column, b.size()).ToUtf8();
      ASSERT_EQ(got, expected) << "type " << int(c.type) << " scale " << int(c.scale) << " value " << i;
    }
  }
}

TEST(FormatterPrintfForms, EdgeFloatsGiveThePrintfTexts) {
  // Besides both zeros and the int32_t limits, the list has the smallest subnormal and normal
  // doubles, infinities and NaN. 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so it
  // is stored as 9007199254740992.
  const double doubles[] = {0.0, -0.0, 1.0, -1.0, 2147483647.0, -2147483648.0, 2147483648.0, 1e10, 1e300, -1e300,
                            5e-324, 2.2250738585072014e-308, 0.1, 1.0 / 3, 123456.7890125, HUGE_VAL, -HUGE_VAL,
                            std::nan(""), 4503599627370497.0, 9007199254740993.0};
  for (double d : doubles) {
    _SYSCOLUMNS column;
    column.m_typeId = 62;
    column.m_length = 8;
    EXPECT_EQ(CMdf_Repair::FormatColumnValue(reinterpret_cast<const uint8_t*>(&d), 8, column, 8).ToUtf8(), FloatForm(d)) << d;
    float f = static_cast<float>(d);
    column.m_typeId = 59;
    column.m_length = 4;
    EXPECT_EQ(CMdf_Repair::FormatColumnValue(reinterpret_cast<const uint8_t*>(&f), 4, column, 4).ToUtf8(), RealForm(f)) << f;
  }
  // The smallest doubles above narrow to zero as float, so a subnormal float needs its own check.
  const float subnormal = 1e-45f;
  _SYSCOLUMNS real;
  real.m_typeId = 59;
  real.m_length = 4;
  EXPECT_EQ(CMdf_Repair::FormatColumnValue(reinterpret_cast<const uint8_t*>(&subnormal), 4, real, 4).ToUtf8(), RealForm(subnormal));
}
}  // namespace
