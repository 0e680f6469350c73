// The parsers' hash lookups follow their lists: appended entries are found, and a list emptied and
// filled again (the next analysis, often with as many entries as before) is never answered from the
// positions of its former contents.
#include <gtest/gtest.h>

#include "reader/ListLookup.h"

namespace {

int KeyOf(const int& v) { return v / 10; }

TEST(ListLookup, FollowsAppendsAndRefillsOfItsList) {
  CList<int> list;
  ListLookup<int, int, KeyOf> lookup;
  EXPECT_FALSE(lookup.Contains(list, 1));
  list.AddTail(10);
  list.AddTail(20);
  list.AddTail(11);
  ASSERT_NE(lookup.Find(list, 1), nullptr);
  EXPECT_EQ(*lookup.Find(list, 1), (std::vector<size_t>{0, 2}));
  EXPECT_EQ(*lookup.First(list, 2), 20);

  // The same number of entries, in another order: the positions are those of the new contents.
  list.RemoveAll();
  for (int v : {21, 12, 13}) list.AddTail(v);
  EXPECT_EQ(*lookup.Find(list, 1), (std::vector<size_t>{1, 2}));
  EXPECT_EQ(*lookup.First(list, 2), 21);

  CList<int> copy;
  copy.AddTail(30);
  copy.AddTail(31);
  copy.AddTail(32);
  list = copy;
  EXPECT_FALSE(lookup.Contains(list, 1));
  EXPECT_EQ(*lookup.First(list, 3), 30);

  ListLookupBase::ForgetAll();
  EXPECT_EQ(lookup.Find(list, 3)->size(), 3u);
}

}  // namespace
