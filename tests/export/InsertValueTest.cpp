// The literal an Insert holds for each kind of decoded cell: the values the server must read back as
// stored (binary as hexadecimal, timestamp as DEFAULT, dates quoted, text that the code page lacks kept),
// and for a value the saving does not have, one the column takes, flagged as not saved.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "browser/RecordDecoder.h"
#include "export/SavingWriter.h"
#include "reader/Page.h"

namespace {
struct Case {
  const char* what;
  uint8_t type;
  int16_t length;  // declared length
  std::vector<uint8_t> bytes;
  RecordCell::State state;
  const char* literal;
  bool notSaved = false;  // the literal stands in for a value the saving does not have
  uint8_t status = 0;     // 0 nullable, 1 NOT NULL
};
constexpr bool kLost = true;
constexpr uint8_t kNotNull = 1;

TEST(InsertValue, LiteralOfEachType) {
  const Case cases[] = {
      {"int", 56, 4, {5, 0, 0, 0}, RecordCell::kValue, "5"},
      {"null", 56, 4, {}, RecordCell::kNull, "NULL"},
      {"money", 60, 8, {0x10, 0x27, 0, 0, 0, 0, 0, 0}, RecordCell::kValue, "1.0000"},
      {"smallmoney", 122, 4, {0x10, 0x27, 0, 0}, RecordCell::kValue, "1.0000"},
      {"varchar with apostrophe", 167, 20, {'O', '\'', 'B', 'r'}, RecordCell::kValue, "'O''Br'"},
      {"varchar with a line break and beyond ASCII", 167, 20, {'a', '\r', '\n', 0xE9}, RecordCell::kValue, "'a'+CHAR(13)+CHAR(10)+'\xc3\xa9'"},
      {"empty varchar is the empty string", 167, 20, {}, RecordCell::kValue, "''"},
      // A variable-length value left out of the record's offset array is empty, as the grid shows it.
      {"varchar without an end offset", 167, 20, {}, RecordCell::kMissing, "''", false, kNotNull},
      {"nvarchar(max) without an end offset", 231, -1, {}, RecordCell::kMissing, "N''", false, kNotNull},
      {"varbinary without an end offset", 165, 10, {}, RecordCell::kMissing, "0x", false, kNotNull},
      {"int without a place", 56, 4, {}, RecordCell::kMissing, "NULL", kLost},
      {"char without a place, NOT NULL", 175, 4, {}, RecordCell::kMissing, "''", kLost, kNotNull},
      // A value not read: NULL where the column allows it, else the type's empty value.
      {"varchar(max) outside the row", 167, -1, {1, 2, 3}, RecordCell::kOffRow, "NULL", kLost},
      {"varchar(max) outside the row, NOT NULL", 167, -1, {1, 2, 3}, RecordCell::kOffRow, "''", kLost, kNotNull},
      {"nvarchar(max) outside the row, NOT NULL", 231, -1, {1, 2, 3}, RecordCell::kOffRow, "N''", kLost, kNotNull},
      {"varbinary(max) outside the row, NOT NULL", 165, -1, {1, 2, 3}, RecordCell::kOffRow, "0x", kLost, kNotNull},
      {"image, NOT NULL", 34, 16, {1}, RecordCell::kOffRow, "0x", kLost, kNotNull},
      // Every Unicode value is N'...', so that the new database's code page does not decide its characters.
      {"nvarchar the code page holds", 231, 40, {'a', 0, 0xE9, 0}, RecordCell::kValue, "N'a\xc3\xa9'"},
      {"nchar of ASCII", 239, 6, {'A', 0, 'B', 0, ' ', 0}, RecordCell::kValue, "N'AB '"},
      {"empty nvarchar", 231, 40, {}, RecordCell::kValue, "N''"},
      {"nvarchar with a line break", 231, 40, {'a', 0, '\n', 0, 'b', 0}, RecordCell::kValue, "N'a'+CHAR(10)+N'b'"},
      {"nvarchar the code page lacks", 231, 40, {'a', 0, 0x2D, 0x4E, '\'', 0, 'b', 0}, RecordCell::kValue,
       "N'a'+NCHAR(20013)+N'''b'"},
      {"binary", 173, 3, {0x00, 0xAB, 0x10}, RecordCell::kValue, "0x00AB10"},
      {"varbinary", 165, 10, {0xFF, 0x01}, RecordCell::kValue, "0xFF01"},
      {"empty varbinary", 165, 10, {}, RecordCell::kValue, "0x"},
      {"timestamp", 189, 8, {1, 2, 3, 4, 5, 6, 7, 8}, RecordCell::kValue, "DEFAULT"},
      {"image", 34, 16, {1}, RecordCell::kOffRow, "NULL", kLost},
      {"text", 35, 16, {1}, RecordCell::kOffRow, "''", kLost},
      {"ntext, NOT NULL", 99, 16, {1}, RecordCell::kOffRow, "N''", kLost, kNotNull},
      {"xml", 241, -1, {1, 2}, RecordCell::kValue, "'XML-DATA'", kLost},
      {"NULL image", 34, 16, {}, RecordCell::kNull, "NULL"},
      {"date", 40, 3, {0x5B, 0x95, 0x0A}, RecordCell::kValue, "'1900-01-01'"},
      {"smalldatetime", 58, 4, {0, 0, 0, 0}, RecordCell::kValue, "'01/01/1900 0:00:00'"},
      {"time(0)", 41, 3, {0x10, 0x0E, 0x00}, RecordCell::kValue, "'01:00:00'"},
      {"datetime of damage (outside the calendar)", 61, 8, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, RecordCell::kValue, "NULL", kLost},
      // A real or float whose bits are a NaN or an infinity has no literal: NULL, or 0 in a NOT NULL column.
      {"real NaN, NOT NULL", 59, 4, {0, 0, 0xC0, 0x7F}, RecordCell::kValue, "0", kLost, kNotNull},
      {"real infinity", 59, 4, {0, 0, 0x80, 0x7F}, RecordCell::kValue, "NULL", kLost},
      {"real minus infinity, NOT NULL", 59, 4, {0, 0, 0x80, 0xFF}, RecordCell::kValue, "0", kLost, kNotNull},
      {"float NaN", 62, 8, {1, 0, 0, 0, 0, 0, 0xF8, 0x7F}, RecordCell::kValue, "NULL", kLost},
      {"float minus infinity, NOT NULL", 62, 8, {0, 0, 0, 0, 0, 0, 0xF0, 0xFF}, RecordCell::kValue, "0", kLost, kNotNull},
      {"largest real is a number", 59, 4, {0xFF, 0xFF, 0x7F, 0x7F}, RecordCell::kValue,
       "340282346638528859811704183484516925440.000000"},
      // A sql_variant is cast to its base type, which a bare literal would not keep.
      {"sql_variant holding an int", 98, 8016, {56, 1, 7, 0, 0, 0}, RecordCell::kValue, "CAST(7 AS int)"},
      {"sql_variant holding a bigint", 98, 8016, {127, 1, 7, 0, 0, 0, 0, 0, 0, 0}, RecordCell::kValue, "CAST(7 AS bigint)"},
      {"sql_variant holding a varchar", 98, 8016, {167, 1, 0x10, 0, 0, 0, 0, 0, 'h', 'i'}, RecordCell::kValue,
       "CAST('hi' AS varchar(16))"},
      {"sql_variant holding an nvarchar the code page lacks", 98, 8016, {231, 1, 0x14, 0, 0, 0, 0, 0, 'a', 0, 0x2D, 0x4E},
       RecordCell::kValue, "CAST(N'a'+NCHAR(20013) AS nvarchar(10))"},
      {"sql_variant holding an empty nchar", 98, 8016, {239, 1, 4, 0, 0, 0, 0, 0}, RecordCell::kValue, "CAST(N'' AS nchar(2))"},
      {"sql_variant holding a datetime", 98, 8016, {61, 1, 0, 0, 0, 0, 0, 0, 0, 0}, RecordCell::kValue,
       "CAST('01/01/1900 0:00:00' AS datetime)"},
      {"sql_variant holding a uniqueidentifier", 98, 8016,
       {36, 1, 0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF},
       RecordCell::kValue, "CAST('00112233-4455-6677-8899-AABBCCDDEEFF' AS uniqueidentifier)"},
      {"sql_variant holding money", 98, 8016, {60, 1, 0x10, 0x27, 0, 0, 0, 0, 0, 0}, RecordCell::kValue, "CAST(1.0000 AS money)"},
      {"sql_variant holding a float", 98, 8016, {62, 1, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, RecordCell::kValue, "CAST(1.500000 AS float)"},
      {"sql_variant holding a decimal", 98, 8016, {106, 1, 9, 2, 1, 0x39, 0x30, 0, 0}, RecordCell::kValue,
       "CAST(123.45 AS decimal(9,2))"},
      {"sql_variant holding a bit", 98, 8016, {104, 1, 1}, RecordCell::kValue, "CAST(1 AS bit)"},
      {"sql_variant holding a varbinary", 98, 8016, {165, 1, 8, 0, 0xAB, 0xCD}, RecordCell::kValue, "CAST(0xABCD AS varbinary(8))"},
      {"sql_variant holding an empty varbinary", 98, 8016, {165, 1, 8, 0}, RecordCell::kValue, "CAST(0x AS varbinary(8))"},
      {"sql_variant holding a varchar of a damaged length", 98, 8016, {167, 1, 0xFF, 0xFF, 0, 0, 0, 0, 'h', 'i'},
       RecordCell::kValue, "CAST('hi' AS varchar(2))"},
      {"sql_variant holding a float NaN, NOT NULL", 98, 8016, {62, 1, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, RecordCell::kValue, "0",
       kLost, kNotNull},
      // A CLR value (hierarchyid, geometry, geography, or a type of the database's own) is its bytes.
      {"CLR value in the row", 240, 892, {0x58, 0xC0}, RecordCell::kValue, "0x58C0"},
      {"CLR value outside the row", 240, -1, {1, 2, 3}, RecordCell::kOffRow, "NULL", kLost},
      {"sql_variant of an unknown base type", 98, 8016, {200, 1, 9}, RecordCell::kValue, "NULL", kLost},
  };
  std::vector<uint8_t> page(kPageSize, 0);
  for (const Case& c : cases) {
    std::fill(page.begin(), page.end(), 0);
    if (!c.bytes.empty()) std::memcpy(page.data() + 200, c.bytes.data(), c.bytes.size());
    RecordCell cell;
    cell.state = c.state;
    cell.offset = 200;
    cell.length = static_cast<uint16_t>(c.bytes.size());
    _SYSCOLUMNS column;
    column.m_typeId = c.type;
    column.m_length = c.length;
    column.m_status = c.status;
    bool notSaved = false;
    EXPECT_EQ(InsertValue(page.data(), cell, column, &notSaved).ToUtf8(), c.literal) << c.what;
    EXPECT_EQ(notSaved, c.notSaved) << c.what;
  }
}

TEST(InsertValue, BitIsABlankAndADigit) {
  std::vector<uint8_t> page(kPageSize, 0);
  RecordCell cell;
  cell.state = RecordCell::kValue;
  cell.bit = 1;
  _SYSCOLUMNS column;
  column.m_typeId = 104;
  column.m_length = 1;
  EXPECT_EQ(InsertValue(page.data(), cell, column).ToUtf8(), " 1");
  cell.bit = 0;
  EXPECT_EQ(InsertValue(page.data(), cell, column).ToUtf8(), " 0");
}
}  // namespace
