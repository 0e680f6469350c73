// 128-bit integer arithmetic on base-65536 digits; long division after the schoolbook method.
#include "reader/LongInt.h"

#include <cstring>

namespace {

constexpr int kN = CLongInt::kDigits;
constexpr uint32_t kBase = 0x10000;

bool IsWhiteSpace(char16_t ch) { return ch == u' ' || (ch >= u'\t' && ch <= u'\r'); }

// Unsigned division of u by v, both kN digits least significant first. q and r receive kN digits.
void DivideUnsigned(const uint16_t* u, const uint16_t* v, uint16_t* q, uint16_t* r) {
  std::memset(q, 0, kN * sizeof(uint16_t));
  std::memset(r, 0, kN * sizeof(uint16_t));
  int m = kN;  // significant digits of the dividend
  while (m > 0 && u[m - 1] == 0) --m;
  int n = kN;  // significant digits of the divisor (at least 1: the caller excludes 0)
  while (n > 0 && v[n - 1] == 0) --n;

  if (m < n) {  // the dividend is the smaller number
    std::memcpy(r, u, kN * sizeof(uint16_t));
    return;
  }
  if (n == 1) {  // short division by one digit
    uint32_t rest = 0;
    for (int i = m - 1; i >= 0; --i) {
      uint32_t part = (rest << 16) | u[i];
      q[i] = static_cast<uint16_t>(part / v[0]);
      rest = part % v[0];
    }
    r[0] = static_cast<uint16_t>(rest);
    return;
  }

  // Normalise so that the divisor's top digit is at least half the base; the estimated quotient digit
  // is then at most two too large.
  const uint32_t scale = kBase / (static_cast<uint32_t>(v[n - 1]) + 1);
  uint16_t un[kN + 1] = {};
  uint16_t vn[kN] = {};
  uint32_t carry = 0;
  for (int i = 0; i < m; ++i) {
    uint32_t p = u[i] * scale + carry;
    un[i] = static_cast<uint16_t>(p);
    carry = p >> 16;
  }
  un[m] = static_cast<uint16_t>(carry);
  carry = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t p = v[i] * scale + carry;
    vn[i] = static_cast<uint16_t>(p);
    carry = p >> 16;
  }

  for (int j = m - n; j >= 0; --j) {
    const uint32_t top = (static_cast<uint32_t>(un[j + n]) << 16) | un[j + n - 1];
    uint32_t qhat = top / vn[n - 1];
    uint32_t rhat = top % vn[n - 1];
    while (qhat >= kBase || qhat * vn[n - 2] > ((rhat << 16) | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= kBase) break;
    }
    // un[j .. j+n] -= qhat * vn
    int64_t borrow = 0;
    uint32_t mulCarry = 0;
    for (int i = 0; i < n; ++i) {
      uint32_t p = qhat * vn[i] + mulCarry;
      mulCarry = p >> 16;
      int64_t t = static_cast<int64_t>(un[i + j]) - (p & 0xFFFF) + borrow;
      un[i + j] = static_cast<uint16_t>(t & 0xFFFF);
      borrow = t >> 16;  // 0 or -1
    }
    int64_t t = static_cast<int64_t>(un[j + n]) - mulCarry + borrow;
    un[j + n] = static_cast<uint16_t>(t & 0xFFFF);
    if (t < 0) {  // the estimate was one too large: add the divisor back
      --qhat;
      uint32_t addCarry = 0;
      for (int i = 0; i < n; ++i) {
        uint32_t s = static_cast<uint32_t>(un[i + j]) + vn[i] + addCarry;
        un[i + j] = static_cast<uint16_t>(s);
        addCarry = s >> 16;
      }
      un[j + n] = static_cast<uint16_t>(un[j + n] + addCarry);
    }
    q[j] = static_cast<uint16_t>(qhat);
  }

  // Scale the remainder back.
  uint32_t rest = 0;
  for (int i = n - 1; i >= 0; --i) {
    uint32_t part = (rest << 16) | un[i];
    r[i] = static_cast<uint16_t>(part / scale);
    rest = part % scale;
  }
}

}  // namespace

CLongInt::CLongInt(uint32_t small) {
  std::memset(m_digits, 0, sizeof(m_digits));
  m_digits[kN - 1] = static_cast<uint16_t>(small & 0xFFFF);
  m_digits[kN - 2] = static_cast<uint16_t>(small >> 16);
}

CLongInt::CLongInt(const CString& hexText) : CLongInt(0u) {
  const size_t length = hexText.GetLength();
  size_t i = 0;
  while (i < length && IsWhiteSpace(hexText[i])) ++i;
  bool negative = false;
  if (i < length && (hexText[i] == u'+' || hexText[i] == u'-')) {
    negative = hexText[i] == u'-';
    ++i;
  }
  while (i < length && IsWhiteSpace(hexText[i])) ++i;

  const CLongInt sixteen(16u);
  CLongInt value(0u);
  for (; i < length; ++i) {
    char16_t ch = hexText[i];
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
    uint32_t digit;
    if (ch >= u'0' && ch <= u'9') {
      digit = ch - u'0';
    } else if (ch >= u'A' && ch <= u'F') {
      digit = ch - 55;
    } else {
      break;
    }
    value = value.Multiply(sixteen).Add(CLongInt(digit));
  }
  if (negative) value = value.Negate();
  *this = value;
}

bool CLongInt::IsZero() const {
  for (uint16_t digit : m_digits) {
    if (digit != 0) return false;
  }
  return true;
}

bool CLongInt::operator==(const CLongInt& other) const {
  return CompareDigits(m_digits, other.m_digits, kN) == 0;
}

bool CLongInt::operator<(const CLongInt& other) const {
  if (IsNegative() != other.IsNegative()) return IsNegative();
  // With equal signs the two's-complement digits order like the values.
  return CompareDigits(m_digits, other.m_digits, kN) < 0;
}

int CLongInt::CompareDigits(const uint16_t* a, const uint16_t* b, int count) {
  if (a == b) return 0;
  for (int i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

CLongInt CLongInt::Add(const CLongInt& other) const {
  CLongInt sum;
  uint32_t carry = 0;
  for (int i = kN - 1; i >= 0; --i) {
    uint32_t s = static_cast<uint32_t>(m_digits[i]) + other.m_digits[i] + carry;
    sum.m_digits[i] = static_cast<uint16_t>(s);
    carry = s >> 16;
  }
  return sum;
}

CLongInt CLongInt::Multiply(const CLongInt& other) const {
  // Column products, least significant digit first; products that land past the top digit are dropped.
  uint16_t product[kN] = {};
  for (int i = 0; i < kN; ++i) {
    const uint32_t a = m_digits[kN - 1 - i];
    if (a == 0) continue;
    uint32_t carry = 0;
    for (int j = 0; i + j < kN; ++j) {
      uint32_t p = a * other.m_digits[kN - 1 - j] + product[i + j] + carry;
      product[i + j] = static_cast<uint16_t>(p);
      carry = p >> 16;
    }
  }
  CLongInt result;
  for (int i = 0; i < kN; ++i) result.m_digits[kN - 1 - i] = product[i];
  return result;
}

CLongInt CLongInt::Not() const {
  CLongInt result;
  for (int i = 0; i < kN; ++i) result.m_digits[i] = static_cast<uint16_t>(~m_digits[i]);
  return result;
}

CLongInt CLongInt::Negate() const { return Not().Add(CLongInt(1u)); }

CLongInt CLongInt::DivMod(const CLongInt& divisor, CLongInt* remainder, bool isSigned) const {
  CLongInt dividend = *this;
  CLongInt by = divisor;
  bool negativeQuotient = false;
  bool negativeRemainder = false;
  if (isSigned) {
    if (dividend.IsNegative()) {
      dividend = dividend.Negate();
      negativeQuotient = !negativeQuotient;
      negativeRemainder = true;
    }
    if (by.IsNegative()) {
      by = by.Negate();
      negativeQuotient = !negativeQuotient;
    }
  }
  if (by.IsZero()) {
    if (remainder) *remainder = dividend;
    return dividend;
  }

  uint16_t u[kN], v[kN], q[kN], r[kN];
  for (int i = 0; i < kN; ++i) {
    u[i] = dividend.m_digits[kN - 1 - i];
    v[i] = by.m_digits[kN - 1 - i];
  }
  DivideUnsigned(u, v, q, r);
  CLongInt quotient, rest;
  for (int i = 0; i < kN; ++i) {
    quotient.m_digits[kN - 1 - i] = q[i];
    rest.m_digits[kN - 1 - i] = r[i];
  }
  if (negativeQuotient) quotient = quotient.Negate();
  if (negativeRemainder) rest = rest.Negate();
  if (remainder) *remainder = rest;
  return quotient;
}

CString CLongInt::ToDecimalString() const {
  if (IsZero()) return CString("0");
  CLongInt rest = *this;
  const bool negative = rest.IsNegative();
  // The most negative value negates to itself; read unsigned, it is still 2^127, so the digits hold.
  if (negative) rest = rest.Negate();
  const CLongInt ten(10u);
  std::u16string digits;
  while (!rest.IsZero()) {
    CLongInt digit;
    rest = rest.DivMod(ten, &digit, false);
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + digit.m_digits[kN - 1]));
  }
  if (negative) digits.insert(digits.begin(), u'-');
  return CString(digits);
}
