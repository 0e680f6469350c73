/*
 * Checks the column sort and the nullability wording on columns built in memory, without a data
 * file. The sort works in place on a list, so each case fills a list, sorts it and compares the
 * names left in it. The wording test sets nothing but the status byte.
 */
#include "export/ColumnOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

_SYSCOLUMNS Column(int16_t columnId, const char* name) {
  _SYSCOLUMNS column;
  column.m_columnId = columnId;
  column.m_name = name;
  // Id 3 gives 43 and -3 gives 37; 300 gives 340, which wraps to 84 in a byte. The check after the
  // sort repeats the same cast, so wrapped values still match.
  column.m_typeId = static_cast<uint8_t>(columnId + 40);  // a field that must travel with the name
  return column;
}

std::vector<std::string> Names(const CList<_SYSCOLUMNS>& columns) {
  std::vector<std::string> names;
  for (const _SYSCOLUMNS& column : columns) names.push_back(column.m_name.ToUtf8());
  return names;
}

TEST(ColumnOrder, SortsByColumnIdKeepingArrivalOrderOfEqualIds) {
  const struct {
    std::vector<std::pair<int16_t, const char*>> input;
    std::vector<std::string> expected;
  } cases[] = {
      {{}, {}},
      {{{7, "only"}}, {"only"}},
      {{{3, "c"}, {1, "a"}, {2, "b"}}, {"a", "b", "c"}},
      {{{2, "first2"}, {1, "a"}, {2, "second2"}}, {"a", "first2", "second2"}},
      {{{5, "e"}, {4, "d"}, {3, "c"}, {2, "b"}, {1, "a"}}, {"a", "b", "c", "d", "e"}},
      // Signed comparison: a damaged negative id sorts first.
      {{{1, "a"}, {-3, "neg"}, {300, "big"}, {2, "b"}}, {"neg", "a", "b", "big"}},
  };
  for (const auto& c : cases) {
    CList<_SYSCOLUMNS> columns;
    for (const auto& [id, name] : c.input) columns.AddTail(Column(id, name));
    SortColumnsByOrder(columns);
    EXPECT_EQ(Names(columns), c.expected);
    for (const _SYSCOLUMNS& column : columns) {
      EXPECT_EQ(column.m_typeId, static_cast<uint8_t>(column.m_columnId + 40)) << column.m_name.ToUtf8();
    }
  }
}

TEST(ColumnOrder, NullabilityTextByStatusByte) {
  // The low bit alone does not decide: 5 is Not Null but 7 is Unknown, and the even 4 and 6 are
  // Unknown while 0 and 2 are Null.
  const struct {
    int status;
    const char* text;
  } cases[] = {
      {0, "Null"},     {2, "Null"},     {1, "Not Null"}, {3, "Not Null"}, {5, "Not Null"},
      {4, "Unknown"},  {6, "Unknown"},  {7, "Unknown"},  {128, "Unknown"}, {255, "Unknown"},
  };
  for (const auto& c : cases) {
    _SYSCOLUMNS column;
    column.m_status = static_cast<uint8_t>(c.status);
    EXPECT_EQ(GetNullabilityText(column).ToUtf8(), c.text) << "status " << c.status;
  }
}

}  // namespace
