// Conversion through the ANSI code page: the data file's varchar bytes in, the scripts' bytes out.
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"

namespace {

// Bytes such as 0x80 stand for these characters in code page 1252 only, so any other system code
// page skips the test.
TEST(CodePage, Cp1252BytesBecomeTheirCharactersAndBack) {
  if (GetAnsiCodePage() != 1252) GTEST_SKIP() << "system code page is " << GetAnsiCodePage();
  struct Case { std::string bytes; std::u16string text; };
  const Case cases[] = {
      {"Northwind", u"Northwind"},
      {"Caf\xE9 M\xFCller", u"Caf\u00E9 M\u00FCller"},
      {"\x80 \x93quoted\x94 \x92", u"\u20AC \u201Cquoted\u201D \u2019"},
      {"line\r\nbreak", u"line\r\nbreak"},
  };
  // Each case must survive the round trip: byte 0x80 becomes U+20AC and comes back as 0x80.
  for (const Case& c : cases) {
    CString text = AnsiToUnicode(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(text.str(), c.text) << c.bytes;
    EXPECT_EQ(UnicodeToAnsi(text), c.bytes) << c.bytes;
  }
}

TEST(CodePage, ConversionStopsAtTheFirstZeroAndUnknownCharactersBecomeQuestionMarks) {
  const char bytes[] = {'a', 'b', 0, 'c'};
  // Four bytes are offered, but the zero at index 2 ends the text.
  EXPECT_EQ(AnsiToUnicode(bytes, 4), CString("ab"));
  EXPECT_EQ(AnsiToUnicode(bytes, 1), CString("a"));
  // Code page 1252 has no byte for U+4E2D.
  if (GetAnsiCodePage() == 1252) EXPECT_EQ(UnicodeToAnsi(CString(u"x\u4E2Dy")), "x?y");
}

}  // namespace
