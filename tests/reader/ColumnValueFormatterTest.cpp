// The value formatter type by type. Every value is placed at the very end of a heap block of its own
// size, so that a read past the bytes handed over is caught by the sanitizer build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "reader/MdfRepair.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes LE(uint64_t value, int count) {
  Bytes bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(i < 8 ? static_cast<uint8_t>(value >> (8 * i)) : 0);
  return bytes;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Of(double d) {
  Bytes bytes(8);
  std::memcpy(bytes.data(), &d, 8);
  return bytes;
}
Bytes Of(float f) {
  Bytes bytes(4);
  std::memcpy(bytes.data(), &f, 4);
  return bytes;
}

constexpr int64_t kAllBytes = INT64_MIN;  // pass the number of bytes as the length

struct Case {
  int typeId;
  int16_t declared;  // _SYSCOLUMNS::m_length
  Bytes bytes;       // all the bytes handed over
  std::string expected;
  uint8_t scale = 0;
  int64_t given = kAllBytes;  // the length passed
  int16_t fixedOffset = 0;
};

std::string Format(const Case& c) {
  _SYSCOLUMNS column;
  column.m_typeId = static_cast<uint8_t>(c.typeId);
  column.m_length = c.declared;
  column.m_scale = c.scale;
  column.m_fixedOffset = c.fixedOffset;
  std::unique_ptr<uint8_t[]> block(new uint8_t[c.bytes.size() + 1]);
  uint8_t* value = block.get() + 1;  // never dereferenced when there are no bytes
  if (!c.bytes.empty()) std::memcpy(value, c.bytes.data(), c.bytes.size());
  const int64_t given = c.given == kAllBytes ? static_cast<int64_t>(c.bytes.size()) : c.given;
  return CMdf_Repair::FormatColumnValue(value, given, column, c.bytes.size()).ToUtf8();
}

void Check(const std::vector<Case>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Format(cases[i]), cases[i].expected) << "case " << i << ", type " << cases[i].typeId;
  }
}

TEST(FormatColumnValue, Integers) {
  Check({
      {48, 1, {0xFF}, "255"},
      {48, 1, {0x00}, "0"},
      {52, 2, {0xFF, 0xFF}, "-1"},
      {52, 2, {0xFF, 0x7F}, "32767"},
      {56, 4, {0x00, 0x00, 0x00, 0x80}, "-2147483648"},
      {56, 4, LE(32768, 4), "32768"},
      {127, 8, {1, 0, 0, 0, 0, 0, 0, 0}, "1"},
      {127, 8, LE(0x8000000000000000ull, 8), "-9223372036854775808"},
      {127, 8, LE(0x7FFFFFFFFFFFFFFFull, 8), "9223372036854775807"},
  });
}

TEST(FormatColumnValue, Bit) {
  Check({
      {104, 1, {0x00}, "FALSE"},
      {104, 1, {0x02}, "FALSE"},
      {104, 1, {0x09}, "FALSE"},
      {104, 1, {0x01}, "TRUE"},
      {104, 1, {0x03}, "TRUE"},
      {104, 1, {0xFF}, "TRUE"},
  });
}

TEST(FormatColumnValue, MoneyByIntegerArithmetic) {
  Check({
      {60, 8, LE(123456, 8), "12.3456"},
      {60, 8, LE(323800, 8), "32.3800"},
      {60, 8, LE(0, 8), "0.0000"},
      {60, 8, LE(static_cast<uint64_t>(-1), 8), "-0.0001"},
      {60, 8, LE(static_cast<uint64_t>(-123456), 8), "-12.3456"},
      {60, 8, LE(0x7FFFFFFFFFFFFFFFull, 8), "922337203685477.5807"},
      {60, 8, LE(0x8000000000000000ull, 8), "-922337203685477.5808"},
      {122, 4, LE(10000, 4), "1.0000"},
      {122, 4, LE(0x7FFFFFFF, 4), "214748.3647"},
      {122, 4, LE(0x80000000u, 4), "-214748.3648"},
      {122, 4, LE(static_cast<uint32_t>(-5), 4), "-0.0005"},
  });
}

TEST(FormatColumnValue, RealAndFloat) {
  Check({
      {59, 4, Of(1.5f), "1.500000"},
      {59, 4, Of(3.0f), "3.000000"},
      {59, 4, Of(0.1f), "0.100000"},             // reads back to the same single
      {59, 4, Of(1234.123046875f), "1234.123047"},
      {59, 4, Of(1e-9f), "1e-09"},               // "%f" would write zeros
      {59, 4, Of(123456789.0f), "123456792.000000"},
      {62, 8, Of(3.0), "3"},
      {62, 8, Of(-7.0), "-7"},
      {62, 8, Of(2.5), "2.500000"},
      {62, 8, Of(0.25), "0.250000"},
      {62, 8, Of(0.0), "0"},
      {62, 8, Of(-0.0), "0"},
      {62, 8, Of(1e10), "10000000000.000000"},   // beyond 32 bits: no integer form
      {62, 8, Of(2147483647.0), "2147483647"},
      {62, 8, Of(-2147483648.0), "-2147483648"},
      {62, 8, Of(2147483648.0), "2147483648.000000"},
      {62, 8, Of(1234.567), "1234.567000"},
      {62, 8, Of(1e-9), "1e-09"},
      {62, 8, Of(1234.5678901), "1234.5678901"},
      {62, 8, Of(0.1), "0.100000"},
      {62, 8, Of(1.0 / 3), "0.3333333333333333"},
      // Just above a large whole number: value / whole rounds to 1.0, the digits still must show.
      {62, 8, Of(2147483647.0000002), "2147483647.0000002"},
      {62, 4, Of(1.5f), "1.500000"},             // a 4-byte float is a real
      {62, 5, Bytes(5, 0), ""},                  // neither 4 nor 8 bytes
      // A 2000 file's variable-length float uses the length found, not the declared one.
      {62, 8, Of(2.5f), "2.500000", 0, 4, -1},
  });
}

TEST(FormatColumnValue, Datetime) {
  Check({
      {61, 8, LE(0, 8), "01/01/1900 0:00:00"},
      {61, 8, LE(14132250, 4) + LE(40000, 4), "07/08/2009 13:05:07.500"},
      {61, 8, LE(14132100, 4) + LE(40000, 4), "07/08/2009 13:05:07"},
      // Ticks are 1/300 s; milliseconds as the server writes them read back to the same tick.
      {61, 8, LE(1, 4) + LE(0, 4), "01/01/1900 0:00:00.003"},
      {61, 8, LE(2, 4) + LE(0, 4), "01/01/1900 0:00:00.007"},
      {61, 8, LE(12, 4) + LE(0, 4), "01/01/1900 0:00:00.040"},
      {61, 8, LE(299, 4) + LE(0, 4), "01/01/1900 0:00:00.997"},
      {61, 8, LE(25919999, 4) + LE(static_cast<uint32_t>(-1), 4), "12/31/1899 23:59:59.997"},
      {61, 8, LE(0, 4) + LE(static_cast<uint32_t>(-53690), 4), "01/01/1753 0:00:00"},
      {61, 8, LE(0, 4) + LE(2958463, 4), "12/31/9999 0:00:00"},
      {61, 8, LE(0, 4) + LE(2958464, 4), ""},                 // year 10000
      {61, 8, LE(0, 4) + LE(0x80000000u, 4), ""},             // before year 1
      {61, 8, LE(25920000, 4) + LE(0, 4), "01/02/1900 0:00:00"},  // a day of ticks carries over
      {58, 4, LE(0, 4), "01/01/1900 0:00:00"},
      {58, 4, LE(785, 2) + LE(40000, 2), "07/08/2009 13:05:00"},
      {58, 4, LE(1439, 2) + LE(65535, 2), "06/06/2079 23:59:00"},
  });
}

TEST(FormatColumnValue, NewerDateAndTimeTypes) {
  const uint64_t t7 = 47107ull * 10000000 + 1234567;  // 13:05:07.1234567
  Check({
      {40, 3, LE(0, 3), "0001-01-01"},
      {40, 3, LE(733595, 3), "2009-07-08"},
      {40, 3, LE(3652058, 3), "9999-12-31"},
      {40, 3, LE(3652059, 3), ""},
      {41, 5, LE(t7, 5), "13:05:07.1234567", 7},
      {41, 3, LE(86399, 3), "23:59:59", 0},
      {41, 3, LE(86400, 3), "", 0},                        // past midnight
      {41, 4, LE(47107123, 4), "13:05:07.123", 3},
      {41, 3, LE(4710712, 3), "13:05:07.12", 2},
      {41, 5, LE(0, 5), "", 8},                            // no such scale
      {42, 8, LE(t7, 5) + LE(733595, 3), "2009-07-08 13:05:07.1234567", 7},
      {42, 6, LE(47107, 3) + LE(733595, 3), "2009-07-08 13:05:07", 0},
      {42, 8, LE(t7, 5) + LE(3652059, 3), "", 7},
      {43, 10, LE(t7, 5) + LE(733595, 3) + LE(120, 2), "2009-07-08 15:05:07.1234567 +02:00", 7},
      {43, 8, LE(84600, 3) + LE(733595, 3) + LE(60, 2), "2009-07-09 00:30:00 +01:00", 0},
      {43, 8, LE(7200, 3) + LE(733595, 3) + LE(static_cast<uint16_t>(-300), 2), "2009-07-07 21:00:00 -05:00", 0},
      {43, 8, LE(0, 3) + LE(733595, 3) + LE(static_cast<uint16_t>(-570), 2), "2009-07-07 14:30:00 -09:30", 0},
      {43, 8, LE(0, 3) + LE(733595, 3) + LE(900, 2), "", 0},     // beyond +14:00
      {43, 8, LE(84600, 3) + LE(3652058, 3) + LE(60, 2), "", 0},  // local time in year 10000
  });
}

TEST(FormatColumnValue, IdentifierAndBinary) {
  Bytes guid;
  for (int i = 0; i < 16; ++i) guid.push_back(static_cast<uint8_t>(i * 0x11));
  Check({
      {36, 16, guid, "33221100-5544-7766-8899-AABBCCDDEEFF"},
      {173, 3, {0x0A, 0xFF, 0x00}, "0AFF00"},
      {173, 1, {0x00}, "00"},
  });
}

TEST(FormatColumnValue, Characters) {
  SetAnsiCodePage(1252);
  Check({
      {175, 1, {'B'}, "B"},
      {175, 5, {'a', 'b', ' ', ' ', ' '}, "ab   "},
      {175, 10, {'a', 'b', 'c'}, "ab", 0, 2, -1},  // 2000 variable-length char: the length found
      {175, 3, {'A', 0xE9, 0x80}, "A\xC3\xA9\xE2\x82\xAC"},  // é and € through code page 1252
      {167, 50, {0x61, 0x62, 0x00, 0x63}, "ab"},
      {167, 50, {'M', 0xFC, 'n'}, "M\xC3\xBCn"},
      {231, 100, {0x41, 0x00, 0x19, 0x20, 0x42, 0x00}, "A\xE2\x80\x99" "B"},  // U+2019 kept
      {231, 100, {0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, "A"},
      {231, 100, {0x41, 0x00, 0x42}, "A"},  // an odd byte is no code unit
      {239, 20, {0x41, 0x00, 0x20, 0x00}, "A "},
      {231, 100, {0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},  // a surrogate pair
  });
}

TEST(FormatColumnValue, DecimalAndNumeric) {
  Check({
      {106, 5, {0x01, 0x05, 0x01, 0x00, 0x00}, "261"},
      {106, 5, {0x00, 0x05, 0x01, 0x00, 0x00}, "-261"},
      {106, 9, Bytes{0x01, 0x40, 0xE2, 0x01} + Bytes(5, 0), "1234.56", 2},
      {106, 9, Bytes{0x00, 0x40, 0xE2, 0x01} + Bytes(5, 0), "-1234.56", 2},
      {108, 5, {0x01, 0x05, 0x00, 0x00, 0x00}, "0.05", 2},
      {108, 5, {0x00, 0x05, 0x00, 0x00, 0x00}, "-0.05", 2},
      {108, 5, {0x01, 0x00, 0x00, 0x00, 0x00}, "0.00", 2},
      {108, 5, {0x01, 0x0C, 0x00, 0x00, 0x00}, "0.12", 2},
      {106, 13, Bytes{0x01} + LE(1234567, 12), "12345.67", 2},
      // decimal(38,0) at its largest, and decimal(38,38) of 1.
      {106, 17, Bytes{0x01} + LE(0x098A223FFFFFFFFFull, 8) + LE(0x4B3B4CA85A86C47Aull, 8),
       "99999999999999999999999999999999999999"},
      {106, 17, Bytes{0x01} + LE(1, 16), "0." + std::string(37, '0') + "1", 38},
      // A magnitude with the top bit set is no stored decimal.
      {106, 17, Bytes{0x01} + Bytes(16, 0xFF), ""},
      {106, 1, {0x01}, "0"},
  });
}

TEST(FormatColumnValue, TypesNotFormattedGiveEmptyText) {
  Check({
      {35, 16, Bytes(16, 0x41), ""},
      {98, 8, Bytes(8, 0x41), ""},
      {165, 4, Bytes(4, 0x41), ""},
      {241, 4, Bytes(4, 0x41), ""},
      {189, 8, Bytes(8, 0x41), ""},
      {0, 4, Bytes(4, 0x41), ""},
  });
}

// Declared lengths that do not fit the type, and values whose bytes are not all handed over.
TEST(FormatColumnValue, NeverReadsBeyondTheBytesHandedOver) {
  Bytes guid(16, 0xAB);
  Check({
      {56, 4, {1, 0}, ""},                       // two of four bytes there
      {56, 2, {1, 0, 0, 0}, ""},                 // declared shorter than an int
      {127, 8, Bytes(7, 0), ""},
      {61, 8, Bytes(6, 0), ""},
      {61, 4, Bytes(8, 0), ""},                  // a datetime declared 4 bytes long
      {58, 4, Bytes(2, 0), ""},
      {36, 16, Bytes(15, 0), ""},
      {36, 8, guid, ""},                         // declared shorter than 16
      {36, 16, Bytes(8, 0xAB), "", 0, 8, -1},    // 2000 variable-length: 8 bytes found
      {62, 8, Bytes(4, 0), ""},
      {62, 4, Of(2.0), "0.000000"},              // declared 4: only the first 4 bytes are the value
      {173, 4, {1, 2, 3}, ""},
      {173, 0, {}, ""},
      {106, 9, Bytes(5, 1), "", 2},
      {106, -1, Bytes(5, 1), ""},
      {40, 3, {1, 2}, ""},
      {41, 5, Bytes(4, 0), "", 7},
      {42, 8, Bytes(7, 0), "", 7},
      {43, 10, Bytes(9, 0), "", 7},
      {59, 4, {}, ""},
      // Character types read only what is there, whatever length the caller gives.
      {167, 50, {'a', 'b'}, "ab", 0, 10},
      {231, 100, {'a', 0, 'b', 0}, "ab", 0, 1000},
      {175, 10, {'x', 'y'}, "xy"},
      {167, 50, {'a'}, "", 0, -5},
  });
}

TEST(FormatColumnValue, ThreeArgumentFormReadsOnlyTheGivenLength) {
  _SYSCOLUMNS column;
  column.m_typeId = 56;
  column.m_length = 4;
  const uint8_t bytes[4] = {0x2A, 0, 0, 0};
  EXPECT_EQ(CMdf_Repair::FormatColumnValue(bytes, 4, column).ToUtf8(), "42");
  EXPECT_EQ(CMdf_Repair::FormatColumnValue(bytes, 3, column).ToUtf8(), "");
  EXPECT_EQ(CMdf_Repair::FormatColumnValue(nullptr, 0, column).ToUtf8(), "");
  column.m_typeId = 167;
  EXPECT_EQ(CMdf_Repair::FormatColumnValue(nullptr, 10, column, 0).ToUtf8(), "");
}

}  // namespace
