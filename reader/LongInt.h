// CLongInt: a signed 128-bit two's-complement integer held as eight 16-bit digits. The value formatter
// uses it to turn the magnitude of a decimal or numeric value (up to 16 bytes) into decimal text.
// Every operation works modulo 2^128: a carry out of the top digit is dropped.
#pragma once

#include <cstdint>

#include "framework/String.h"

class CLongInt {
 public:
  static constexpr int kDigits = 8;

  // A small non-negative value (below 2^32): 0, 1, 10, 16 or a single hexadecimal digit.
  CLongInt(uint32_t small = 0);
  // Hexadecimal text: leading white space, an optional '+' or '-', white space again, then digits
  // 0-9 and A-F in either case up to the first other character. No digit gives 0. Only the low 128 bits
  // of a longer number are kept; a '-' negates the result.
  explicit CLongInt(const CString& hexText);

  // Decimal text with a leading '-' for a negative value; "0" for zero.
  CString ToDecimalString() const;

  CLongInt Add(const CLongInt& other) const;
  CLongInt Multiply(const CLongInt& other) const;  // the low 128 bits of the product
  CLongInt Not() const;
  CLongInt Negate() const;  // two's complement; the most negative value negates to itself
  // Truncating division. Signed: the quotient is negative when exactly one operand is, the remainder
  // takes the dividend's sign. Unsigned: both operands are read as unsigned 128-bit numbers. A divisor
  // of 0 gives the dividend (made non-negative under the signed choice) as quotient and remainder.
  // remainder may be null.
  CLongInt DivMod(const CLongInt& divisor, CLongInt* remainder, bool isSigned) const;

  // Compares the first count digits of a and b as unsigned numbers, most significant first: -1, 0 or 1.
  static int CompareDigits(const uint16_t* a, const uint16_t* b, int count);

  bool IsNegative() const { return (m_digits[0] & 0x8000) != 0; }
  bool IsZero() const;
  bool operator==(const CLongInt& other) const;
  bool operator!=(const CLongInt& other) const { return !(*this == other); }
  bool operator<(const CLongInt& other) const;  // signed comparison

  // Digit i, the most significant first (i = 0 .. kDigits - 1).
  uint16_t GetDigit(int i) const { return m_digits[i]; }

 private:
  uint16_t m_digits[kDigits];  // most significant first
};
