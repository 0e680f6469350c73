/*
 * Checks CLongInt, a signed 128-bit integer kept in 16-bit digits, against the compiler's own
 * 128-bit types. Values go in as hexadecimal text and come out either digit by digit or as decimal
 * text. Parsing, digit comparison and division by zero have written-out expectations, while
 * arithmetic is compared on random pairs. The unsigned type is the model for wrapping results, and
 * the same bits are read as signed where the sign matters.
 */
#include "reader/LongInt.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

// The loop runs once even for 0, which gives "0" and not empty text.
std::string Hex(u128 v) {
  std::string text;
  do {
    text.insert(text.begin(), "0123456789abcdef"[static_cast<int>(v & 15)]);
    v >>= 4;
  } while (v != 0);
  return text;
}

std::string Decimal(i128 v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  // Negating as unsigned also covers -2^127, whose magnitude does not fit the signed type.
  u128 m = negative ? -static_cast<u128>(v) : static_cast<u128>(v);
  std::string text;
  while (m != 0) {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  }
  return negative ? "-" + text : text;
}

// Digit 0 is the most significant, so each step shifts the earlier digits up by 16 bits.
u128 ToU128(const CLongInt& value) {
  u128 v = 0;
  for (int i = 0; i < CLongInt::kDigits; ++i) v = (v << 16) | value.GetDigit(i);
  return v;
}

CLongInt FromU128(u128 v) { return CLongInt(CString(Hex(v).c_str())); }

// Blanks may stand before and after the sign, parsing stops at the first character that is no hex
// digit ("1G" is 1), and text without digits is 0. Thirty-two digits fill the value, so a leading
// 8 or higher makes it negative.
TEST(LongInt, TextCases) {
  const struct {
    const char* text;
    const char* decimal;
  } cases[] = {
      {"7B", "123"},
      {"-7b", "-123"},
      {"  +ff", "255"},
      {" - \t1A", "-26"},
      {"1G", "1"},
      {"", "0"},
      {"xyz", "0"},
      {"-", "0"},
      {"0000", "0"},
      {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "-1"},
      {"80000000000000000000000000000000", "-170141183460469231731687303715884105728"},
      {"7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "170141183460469231731687303715884105727"},
      // Thirty-three digits: the leading 1 falls off the top.
      {"100000000000000000000000000000007", "7"},
      {"4B3B4CA85A86C47A098A223FFFFFFFFF", "99999999999999999999999999999999999999"},  // 10^38 - 1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CLongInt(CString(c.text)).ToDecimalString().ToUtf8(), c.decimal) << '"' << c.text << '"';
  }
}

TEST(LongInt, SmallConstructorAndComparisons) {
  EXPECT_EQ(CLongInt(0x12345678u).ToDecimalString().ToUtf8(), "305419896");
  EXPECT_TRUE(CLongInt(0u).IsZero());
  // As unsigned bits -1 would be the largest value, so this shows that the comparison is signed.
  EXPECT_TRUE(CLongInt(CString("-1")) < CLongInt(0u));
  EXPECT_TRUE(CLongInt(1u) < CLongInt(2u));
  EXPECT_FALSE(CLongInt(2u) < CLongInt(2u));
  const uint16_t a[] = {1, 2, 3};
  const uint16_t b[] = {1, 2, 4};
  EXPECT_EQ(CLongInt::CompareDigits(a, b, 3), -1);
  EXPECT_EQ(CLongInt::CompareDigits(b, a, 3), 1);
  // The arrays differ only in their third digit, which a count of 2 leaves out.
  EXPECT_EQ(CLongInt::CompareDigits(a, b, 2), 0);
  EXPECT_EQ(CLongInt::CompareDigits(a, a, 3), 0);
}

TEST(LongInt, DivisionByZeroGivesTheDividend) {
  CLongInt rest;
  // With the flag true, quotient and rest are both the dividend's magnitude, 7; with it false, -7
  // comes back unchanged. The second call also passes no place for the rest.
  CLongInt q = CLongInt(CString("-7")).DivMod(CLongInt(0u), &rest, true);
  EXPECT_EQ(q.ToDecimalString().ToUtf8(), "7");
  EXPECT_EQ(rest.ToDecimalString().ToUtf8(), "7");
  q = CLongInt(CString("-7")).DivMod(CLongInt(0u), nullptr, false);
  EXPECT_EQ(q.ToDecimalString().ToUtf8(), "-7");
}

// Random values of every size, from one digit to all eight, and the edges of the range.
u128 RandomValue(std::mt19937_64& rng) {
  static const u128 kEdges[] = {0, 1, 2, 9, 10, 0xFFFF, 0x10000, ~static_cast<u128>(0),
                                static_cast<u128>(1) << 127, (static_cast<u128>(1) << 127) - 1};
  const unsigned pick = rng() % 12;
  if (pick < 2) return kEdges[rng() % (sizeof(kEdges) / sizeof(kEdges[0]))];
  u128 v = (static_cast<u128>(rng()) << 64) | rng();
  // A random width spreads the sizes; unmasked, nearly every value would fill all eight digits and
  // quotients would stay tiny. Width 5 masks with 31. Width 128 skips the mask because a shift by
  // the full width is undefined.
  const int bits = 1 + static_cast<int>(rng() % 128);
  if (bits < 128) v &= (static_cast<u128>(1) << bits) - 1;
  // Long division's rare correction step needs divisor digits of special shapes: sometimes use runs.
  if (rng() % 8 == 0) v |= (static_cast<u128>(0xFFFF) << (16 * (rng() % 8)));
  return v;
}

TEST(LongInt, AgreesWithTheCompilerOnRandomValues) {
  std::mt19937_64 rng(20261219);
  for (int round = 0; round < 5000; ++round) {
    const u128 a = RandomValue(rng);
    const u128 b = RandomValue(rng);
    const CLongInt la = FromU128(a);
    const CLongInt lb = FromU128(b);
    // The round trip comes first, so that a later mismatch points to the operation and not to the
    // parsing.
    ASSERT_EQ(ToU128(la), a) << Hex(a);
    ASSERT_EQ(la.ToDecimalString().ToUtf8(), Decimal(static_cast<i128>(a))) << Hex(a);
    ASSERT_EQ(CLongInt(CString(("-" + Hex(a)).c_str())).ToDecimalString().ToUtf8(),
              Decimal(static_cast<i128>(-a)))
        << Hex(a);
    ASSERT_EQ(ToU128(la.Negate()), -a) << Hex(a);
    ASSERT_EQ(ToU128(la.Not()), ~a) << Hex(a);
    ASSERT_EQ(ToU128(la.Add(lb)), a + b) << Hex(a) << " + " << Hex(b);
    ASSERT_EQ(ToU128(la.Multiply(lb)), a * b) << Hex(a) << " * " << Hex(b);
    ASSERT_EQ(la < lb, static_cast<i128>(a) < static_cast<i128>(b)) << Hex(a) << " < " << Hex(b);
    // The compiler's division by zero is undefined, so that case has its own test above.
    if (b != 0) {
      CLongInt rest;
      CLongInt q = la.DivMod(lb, &rest, false);
      ASSERT_EQ(ToU128(q), a / b) << Hex(a) << " / " << Hex(b);
      ASSERT_EQ(ToU128(rest), a % b) << Hex(a) << " % " << Hex(b);
      const i128 sa = static_cast<i128>(a);
      const i128 sb = static_cast<i128>(b);
      // The compiler's signed division overflows for -2^127 / -1; the wrap-around result is -2^127, rest 0.
      const bool overflow = a == (static_cast<u128>(1) << 127) && b == ~static_cast<u128>(0);
      // Signed division truncates toward zero and the rest takes the dividend's sign: -7 by 2
      // gives -3, rest -1.
      q = la.DivMod(lb, &rest, true);
      ASSERT_EQ(ToU128(q), overflow ? a : static_cast<u128>(sa / sb)) << Hex(a) << " /s " << Hex(b);
      ASSERT_EQ(ToU128(rest), overflow ? 0 : static_cast<u128>(sa % sb)) << Hex(a) << " %s " << Hex(b);
    }
  }
}

}  // namespace
