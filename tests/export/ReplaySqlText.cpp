/*
 * Reads type sizes, values and datetime literals out of statement text. The value parser picks the
 * literal's form from the first character at the cursor; for a CAST it calls itself for the inner
 * value, then reads the type and its optional size. The parsers share one Cursor and leave it
 * behind what they took, so the order of the calls is the order of the text. Text they cannot read
 * ends in SyntaxError, while the datetime reader works on a finished literal and answers false.
 */
#include "tests/export/ReplaySqlText.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace replay_sql {

TypeSize ParseTypeSize(Cursor& c) {
  TypeSize t;
  if (!c.Take(u'(')) return t;
  if (c.TakeWord("max")) {
    t.size = -1;
  } else {
    t.size = std::atoi(Utf8(c.Word()).c_str());
    if (c.Take(u',')) {
      // The first number is taken as a size until a comma shows it was a precision: (18,4) ends as
      // precision 18, scale 4, size 0.
      t.precision = t.size;
      t.scale = std::atoi(Utf8(c.Word()).c_str());
      t.size = 0;
    }
  }
  c.Expect(u')');
  return t;
}

Value ParseValue(Cursor& c) {
  Value v;
  char16_t first = c.Peek();
  if (c.TakeWord("CAST")) {
    c.Expect(u'(');
    v = ParseValue(c);
    if (!v.castType.empty()) throw SyntaxError{"a CAST inside a CAST"};
    c.ExpectWord("AS");
    std::u16string type = c.Word();
    if (type.empty()) throw SyntaxError{"CAST without a type"};
    for (char16_t ch : type) v.castType += static_cast<char>(Lower(ch));
    v.castSize = ParseTypeSize(c);
    c.Expect(u')');
    return v;
  }
  if (first == u'\'' || first == u'N' || first == u'n' || first == u'C' || first == u'c') {
    // A string, or pieces of one joined with '+': 'a', N'a', NCHAR(n), CHAR(n); or the word NULL.
    size_t keep = c.Pos();
    // NULL starts with the same letter as N'a', so the whole word is read first and the cursor put
    // back when it is something else.
    std::u16string word = c.Word();
    if (SameWord(word, "NULL")) return v;
    c.Pos() = keep;
    v.kind = Value::kString;
    do {
      if (c.Peek() == u'\'') {
        v.text += c.Quoted();
      } else if (c.TakeWord("NCHAR") || c.TakeWord("CHAR")) {
        c.Expect(u'(');
        std::string digits = Utf8(c.Word());
        c.Expect(u')');
        v.text += static_cast<char16_t>(std::strtoul(digits.c_str(), nullptr, 10));
      } else if (c.TakeWord("N")) {
        // The quote must follow the N directly. This is tested here because Quoted skips blanks
        // before it.
        if (c.Text()[c.Pos()] != u'\'') throw SyntaxError{"N without a string"};
        v.text += c.Quoted();
      } else {
        throw SyntaxError{"not a string piece"};
      }
    } while (c.Take(u'+'));
    return v;
  }
  if (first == u'0' && c.Pos() + 1 < c.Text().size() && (c.Text()[c.Pos() + 1] == u'x' || c.Text()[c.Pos() + 1] == u'X')) {
    c.Pos() += 2;
    v.kind = Value::kBinary;
    // The mask keeps the argument within what isxdigit accepts; the test against 0x80 then turns
    // away characters such as U+0141, whose low bits alone look like 'A'.
    while (!c.AtEnd() && std::isxdigit(static_cast<unsigned char>(c.Text()[c.Pos()] & 0x7F)) && c.Text()[c.Pos()] < 0x80)
      v.text += c.Text()[c.Pos()++];
    return v;
  }
  std::u16string word;
  if (first == u'-' || first == u'+' || (first >= u'0' && first <= u'9') || first == u'.') {
    size_t start = c.Pos();
    size_t& i = c.Pos();
    const std::u16string& s = c.Text();
    if (s[i] == u'-' || s[i] == u'+') ++i;
    while (i < s.size() && ((s[i] >= u'0' && s[i] <= u'9') || s[i] == u'.')) ++i;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e')) {
      ++i;
      if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
      while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ++i;
    }
    v.kind = Value::kNumber;
    v.text = s.substr(start, i - start);
    char* end = nullptr;
    std::string n = Utf8(v.text);
    // The scan above is loose, so strtold must use up the whole text: "1E" and a lone "-" leave
    // something over and are refused.
    std::strtold(n.c_str(), &end);
    if (n.empty() || *end != 0) throw SyntaxError{"a malformed number " + n};
    return v;
  }
  word = c.Word();
  if (SameWord(word, "NULL")) return v;
  if (SameWord(word, "DEFAULT")) {
    v.kind = Value::kDefault;
    return v;
  }
  throw SyntaxError{"not a value: " + Utf8(word) + Utf8(c.Text().substr(c.Pos(), 20))};
}


bool ReadDatetime(const std::u16string& literal, const std::string& dateFormat, bool small, std::string& canonical) {
  std::string s = Utf8(literal);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  int parts[3] = {0, 0, 0};
  int digitsOf[3] = {0, 0, 0};
  size_t i = 0;
  int n = 0;
  bool iso = false;
  for (; n < 3; ++n) {
    size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) parts[n] = parts[n] * 10 + (s[i++] - '0');
    digitsOf[n] = static_cast<int>(i - start);
    if (digitsOf[n] == 0) return false;
    // 19960704 splits into 1996, 7 and 4. Setting digitsOf[0] to 4 leads into the year-first
    // branch below, where iso keeps the month before the day.
    if (n == 0 && digitsOf[0] == 8) {  // yyyymmdd is read the same in every format
      int all = parts[0];
      parts[0] = all / 10000;
      parts[1] = all / 100 % 100;
      parts[2] = all % 100;
      digitsOf[0] = 4;
      n = 3;
      iso = true;
      break;
    }
    if (n < 2) {
      if (i >= s.size() || (s[i] != '/' && s[i] != '-' && s[i] != '.')) return false;
      ++i;
    }
  }
  int year, month, day;
  if (digitsOf[0] == 4) {
    year = parts[0];
    bool dayFirst = dateFormat == "dmy" || dateFormat == "dym" || dateFormat == "ydm";
    if (i < s.size() && s[i] == 'T') iso = true;
    // Under dmy, 1996-07-04 is 7 April, but with a 'T' after the date it is 4 July.
    if (dayFirst && !iso) {
      day = parts[1];
      month = parts[2];
    } else {
      month = parts[1];
      day = parts[2];
    }
  } else {
    year = parts[2];
    if (dateFormat == "dmy") {
      day = parts[0];
      month = parts[1];
    } else {
      month = parts[0];
      day = parts[1];
    }
    // 49 becomes 2049 and 50 becomes 1950.
    if (digitsOf[2] == 2) year += year < 50 ? 2000 : 1900;
  }
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day < 1 || day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
  if (small ? (year < 1900 || year > 2079) : (year < 1753 || year > 9999)) return false;
  int h = 0, mi = 0, sec = 0, ms = 0;
  if (i < s.size()) {
    ++i;  // ' ' or 'T'
    // Two fields are enough, so the seconds may be left out and stay 0.
    if (std::sscanf(s.c_str() + i, "%d:%d:%d", &h, &mi, &sec) < 2) return false;
    if (h > 23 || mi > 59 || sec > 59) return false;
    size_t dot = s.find('.', i);
    if (dot != std::string::npos) {
      // The first digit counts hundreds of milliseconds: .5 gives 500 and .1239 gives 123, digits
      // after the third being dropped.
      int scale = 100;
      for (size_t k = dot + 1; k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])) && scale > 0; ++k) {
        ms += (s[k] - '0') * scale;
        scale /= 10;
      }
    }
  }
  char out[48];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, h, mi, sec, ms);
  canonical = out;
  return true;
}

}  // namespace replay_sql
