// The column layouts read from the real files: every stored column of a 2005/2008 fixture gets its
// place, and the places of pubs 2008 `employee` (clustered on lname, fname, minit, not unique) are the
// ones its records really use.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "reader/ColumnLayout.h"
#include "tests/reader/CatalogueTestSupport.h"
#include "tests/support/Fixtures.h"

namespace {
TEST(ColumnLayouts, EveryColumnOfEveryNewerFixtureHasItsPlace) {
  for (const std::string& name : AllMdfNames()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(AnalyseFile(MdfPath(name)));
    if (!g_Is2005 && !g_Is2008) {
      for (const _SYSCOLUMNS& c : g_AllColumns) EXPECT_FALSE(c.m_hasLayout);
      continue;
    }
    ASSERT_FALSE(g_AllColumns.IsEmpty());
    for (const _SYSCOLUMNS& c : g_AllColumns) {
      EXPECT_TRUE(c.m_hasLayout) << c.m_name.ToUtf8();
      EXPECT_GE(c.m_nullBit, 1);
    }
  }
}

TEST(ColumnLayouts, ClusteredKeyColumnsComeFirstAndTheUniquifierTakesAVariableSlot) {
  ASSERT_TRUE(AnalyseFile(MdfPath("v655-pubs")));
  int64_t employee = 0;
  for (const _SYSOBJECTS& t : g_UserTables)
    if (t.m_name == CString(u"employee")) employee = t.m_objectId;
  ASSERT_NE(employee, 0);
  struct Place {
    int16_t leaf, nullBit;
  };
  // leaf offset > 0: byte in the fixed part; -n: variable column n (n = 1 is the hidden uniquifier).
  const std::map<std::string, Place> expected = {
      {"emp_id", {5, 5}},  {"fname", {-3, 3}},  {"minit", {4, 4}},     {"lname", {-2, 2}},
      {"job_id", {14, 6}}, {"job_lvl", {16, 7}}, {"pub_id", {17, 8}}, {"hire_date", {21, 9}}};
  int seen = 0;
  for (const _SYSCOLUMNS& c : g_AllColumns) {
    if (c.m_objectId != employee) continue;
    auto it = expected.find(c.m_name.ToUtf8());
    ASSERT_NE(it, expected.end()) << c.m_name.ToUtf8();
    EXPECT_EQ(c.m_leafOffset, it->second.leaf) << it->first;
    EXPECT_EQ(c.m_nullBit, it->second.nullBit) << it->first;
    ++seen;
  }
  EXPECT_EQ(seen, 8);
}
}  // namespace
