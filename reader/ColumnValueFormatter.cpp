// CMdf_Repair::FormatColumnValue: the raw bytes of one column value to its text, by the column's type
// id. Every read is checked against the bytes handed over: a value whose bytes are not all there, or
// whose declared length does not fit its type, gives an empty text.
#include <cstring>
#include <string>

#include "platform/CodePage.h"
#include "reader/Bytes.h"
#include "reader/DateTimeText.h"
#include "reader/DigitText.h"
#include "reader/FloatText.h"
#include "reader/LongInt.h"
#include "reader/MdfRepair.h"

namespace {

// The bytes of one value: at most `size` may be read from `data`.
struct ValueBytes {
  const uint8_t* data;
  size_t size;

  bool Has(size_t count) const { return data != nullptr && count <= size; }
};

// The declared length as the byte count of a fixed-length value.
size_t DeclaredLength(const _SYSCOLUMNS& column) { return static_cast<uint16_t>(column.m_length); }

// char, uniqueidentifier and float: a variable-length column of a 2000 file uses the length the
// caller found, every other column its declared length.
size_t LengthUsed(int64_t length, const _SYSCOLUMNS& column) {
  if (column.m_fixedOffset < 0) return length > 0 ? static_cast<size_t>(length) : 0;
  return DeclaredLength(column);
}

// The given length of a character value: its low 32 bits, nothing when negative.
size_t GivenTextLength(int64_t length) {
  const int32_t low = static_cast<int32_t>(static_cast<uint64_t>(length) & 0xFFFFFFFFu);
  return low > 0 ? static_cast<size_t>(low) : 0;
}

// A fixed-size type: its bytes must be there and the declared length must hold them.
bool FixedFits(const ValueBytes& bytes, const _SYSCOLUMNS& column, size_t size) {
  return bytes.Has(size) && DeclaredLength(column) >= size;
}

CString UpperHex(const uint8_t* data, size_t count) {
  static const char kHex[] = "0123456789ABCDEF";
  std::u16string text;
  text.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    text += static_cast<char16_t>(kHex[data[i] >> 4]);
    text += static_cast<char16_t>(kHex[data[i] & 15]);
  }
  return CString(std::move(text));
}

template <typename Integer>
CString DecimalNumberText(Integer value) {
  char text[kDigitTextRoom];
  return AsciiText(text, WriteDecimal(text, value));
}

// Ten-thousandths as a number with exactly four digits after the point, by integer arithmetic.
CString TenThousandthsText(int64_t units) {
  const bool negative = units < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
  char text[2 * kDigitTextRoom];
  char* end = text;
  if (negative) *end++ = '-';
  end = WriteDecimal(end, magnitude / 10000);
  *end++ = '.';
  end = WritePadded(end, magnitude % 10000, 4);
  return AsciiText(text, end);
}

CString GuidText(const uint8_t* b) {
  // The first three groups are stored little-endian, the last two in byte order.
  static const int kOrder[] = {3, 2, 1, 0, -1, 5, 4, -1, 7, 6, -1, 8, 9, -1, 10, 11, 12, 13, 14, 15};
  static const char kHex[] = "0123456789ABCDEF";
  std::u16string text;
  text.reserve(36);
  for (int index : kOrder) {
    if (index < 0) {
      text += u'-';
    } else {
      text += static_cast<char16_t>(kHex[b[index] >> 4]);
      text += static_cast<char16_t>(kHex[b[index] & 15]);
    }
  }
  return CString(std::move(text));
}

// char: one character per byte; runs of non-zero bytes go through the ANSI code page (so bytes 0x80
// to 0xFF read as they do in varchar), a zero byte stays a character of its own.
CString CharText(const uint8_t* data, size_t count) {
  CString text;
  size_t i = 0;
  while (i < count) {
    if (data[i] == 0) {
      text += u'\0';
      ++i;
      continue;
    }
    size_t end = i;
    while (end < count && data[end] != 0) ++end;
    text += AnsiToUnicode(reinterpret_cast<const char*>(data + i), end - i);
    i = end;
  }
  return text;
}

// nvarchar and nchar: UTF-16 little-endian code units up to the first U+0000, every one unchanged.
CString UnicodeText(const uint8_t* data, size_t byteCount) {
  std::u16string text;
  const size_t units = byteCount / 2;
  text.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    const char16_t unit = static_cast<char16_t>(ReadU16(data + 2 * i));
    if (unit == 0) break;
    text += unit;
  }
  return CString(std::move(text));
}

// decimal and numeric of declared length L: a sign byte (0 negative), then an unsigned little-endian
// magnitude of L - 1 bytes, of which the low 128 bits count; the scale places the point, with leading
// zeros for a value below 1.
CString DecimalText(const uint8_t* data, size_t declared, uint8_t scale) {
  // The magnitude as hexadecimal text, its most significant byte first, read by the 128-bit integer.
  const size_t top = declared - 1 < 16 ? declared - 1 : 16;
  uint8_t bigEndian[16];
  for (size_t i = 0; i < top; ++i) bigEndian[i] = data[top - i];
  const CLongInt magnitude(UpperHex(bigEndian, top));
  // A stored magnitude is below 10^38 < 2^127; a top bit set is damage. Its signed text would start
  // with "-" and, with the sign, make "--", which begins a comment in an Insert statement.
  if (magnitude.IsNegative()) return CString();
  std::u16string digits = magnitude.ToDecimalString().str();
  if (scale != 0) {
    if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), u'0');
    digits.insert(digits.size() - scale, 1, u'.');
  }
  if (data[0] == 0) digits.insert(0, 1, u'-');
  return CString(std::move(digits));
}

}  // namespace

CString CMdf_Repair::FormatColumnValue(const uint8_t* value, int64_t length, _SYSCOLUMNS column) {
  return FormatColumnValue(value, length, column, length > 0 ? static_cast<size_t>(length) : 0);
}

CString CMdf_Repair::FormatColumnValue(const uint8_t* value, int64_t length, _SYSCOLUMNS column,
                                       size_t available) {
  return FormatColumnValueOf(value, length, column, available);
}

CString CMdf_Repair::FormatColumnValueOf(const uint8_t* value, int64_t length, const _SYSCOLUMNS& column,
                                         size_t available) {
  const ValueBytes bytes{value, value ? available : 0};
  const uint8_t* p = value;
  switch (column.m_typeId) {
    case 48:  // tinyint
      if (!FixedFits(bytes, column, 1)) return CString();
      return DecimalNumberText(static_cast<unsigned>(p[0]));
    case 52:  // smallint
      if (!FixedFits(bytes, column, 2)) return CString();
      return DecimalNumberText(static_cast<int>(ReadI16(p)));
    case 56:  // int
      if (!FixedFits(bytes, column, 4)) return CString();
      return DecimalNumberText(static_cast<int>(ReadI32(p)));
    case 127:  // bigint
      if (!FixedFits(bytes, column, 8)) return CString();
      return DecimalNumberText(static_cast<long long>(ReadI64(p)));
    case 104:  // bit
      if (!FixedFits(bytes, column, 1)) return CString();
      return CString(p[0] == 0 || p[0] == 2 || p[0] == 9 ? "FALSE" : "TRUE");
    case 59: {  // real
      if (!FixedFits(bytes, column, 4)) return CString();
      float f;
      std::memcpy(&f, p, 4);
      return FormatRealText(f);
    }
    case 62: {  // float: 4 or 8 bytes
      const size_t used = LengthUsed(length, column);
      if ((used != 4 && used != 8) || !bytes.Has(used)) return CString();
      if (used == 4) {
        float f;
        std::memcpy(&f, p, 4);
        return FormatRealText(f);
      }
      double d;
      std::memcpy(&d, p, 8);
      return FormatFloatText(d);
    }
    case 60:  // money: signed 64-bit ten-thousandths
      if (!FixedFits(bytes, column, 8)) return CString();
      return TenThousandthsText(ReadI64(p));
    case 122:  // smallmoney: signed 32-bit ten-thousandths
      if (!FixedFits(bytes, column, 4)) return CString();
      return TenThousandthsText(ReadI32(p));
    case 61:  // datetime
      if (!FixedFits(bytes, column, 8)) return CString();
      return FormatDatetime(p);
    case 58:  // smalldatetime
      if (!FixedFits(bytes, column, 4)) return CString();
      return FormatSmallDatetime(p);
    case 40:  // date
      if (!FixedFits(bytes, column, 3)) return CString();
      return FormatDate(p);
    case 41: {  // time(n)
      const size_t size = static_cast<size_t>(TimeByteCount(column.m_scale));
      if (size == 0 || !FixedFits(bytes, column, size)) return CString();
      return FormatTime(p, column.m_scale);
    }
    case 42: {  // datetime2(n)
      const size_t size = static_cast<size_t>(TimeByteCount(column.m_scale)) + 3;
      if (size == 3 || !FixedFits(bytes, column, size)) return CString();
      return FormatDatetime2(p, column.m_scale);
    }
    case 43: {  // datetimeoffset(n)
      const size_t size = static_cast<size_t>(TimeByteCount(column.m_scale)) + 5;
      if (size == 5 || !FixedFits(bytes, column, size)) return CString();
      return FormatDatetimeOffset(p, column.m_scale);
    }
    case 36: {  // uniqueidentifier
      const size_t used = LengthUsed(length, column);
      if (used < 16 || !bytes.Has(16)) return CString();
      return GuidText(p);
    }
    case 173: {  // binary: the declared length
      if (column.m_length <= 0) return CString();
      const size_t declared = static_cast<size_t>(column.m_length);
      if (!bytes.Has(declared)) return CString();
      return UpperHex(p, declared);
    }
    case 175: {  // char: as many bytes as are there, up to the length used
      size_t used = LengthUsed(length, column);
      if (used > bytes.size) used = bytes.size;
      return used == 0 ? CString() : CharText(p, used);
    }
    case 167: {  // varchar: the ANSI code page, up to the first zero byte
      size_t count = GivenTextLength(length);
      if (count > bytes.size) count = bytes.size;
      return count == 0 ? CString() : AnsiToUnicode(reinterpret_cast<const char*>(p), count);
    }
    case 231:    // nvarchar
    case 239: {  // nchar
      size_t count = GivenTextLength(length);
      if (count > bytes.size) count = bytes.size;
      return count < 2 ? CString() : UnicodeText(p, count);
    }
    case 106:    // decimal
    case 108: {  // numeric
      if (column.m_length <= 0) return CString();
      const size_t declared = static_cast<size_t>(column.m_length);
      if (!bytes.Has(declared)) return CString();
      return DecimalText(p, declared, column.m_scale);
    }
    default:
      return CString();
  }
}
