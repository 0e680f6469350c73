// Tree item tags: the kind and object id survive the item data, and a click's action follows the kind
// alone.
#include <gtest/gtest.h>

#include "browser/TreeItemTag.h"

namespace {
// Crosses the kinds from 0 to kView with each id, because both travel in one encoded value and a
// bad split would let one change the other.
TEST(TreeItemTag, KindAndObjectIdRoundTrip) {
  // Both ends of the 32-bit range are here, and -1 has all its bits set, so sign bits that leak
  // into the kind or get lost on decoding would show. 2147483648 does not fit an int, so the
  // lowest value is written as a subtraction.
  const int64_t ids[] = {0, 1, 453576654, 2147483647, -1, -2147483647 - 1};
  // The bound is kView, so a kind added after it goes untested until the bound moves.
  for (int k = 0; k <= static_cast<int>(TreeItemKind::kView); ++k)
    for (int64_t id : ids) {
      TreeItemTag tag = DecodeTreeItemTag(EncodeTreeItemTag(static_cast<TreeItemKind>(k), id));
      EXPECT_EQ(static_cast<int>(tag.kind), k) << id;
      EXPECT_EQ(tag.objectId, id) << k;
    }
  // An item without a tag is the root.
  EXPECT_EQ(DecodeTreeItemTag(0).kind, TreeItemKind::kRoot);
}

TEST(TreeItemTag, ClickActionByKind) {
  using K = TreeItemKind;
  using A = TreeClickAction;
  // onText is expected when the second argument of ClickActionOf is false, onButton when it is
  // true; in the rows below they differ only for kTable.
  struct Case {
    K kind;
    A onText, onButton;
  };
  const Case cases[] = {
      {K::kRoot, A::kPicturePane, A::kPicturePane},
      {K::kTablesFolder, A::kPicturePane, A::kPicturePane},
      {K::kTable, A::kTableRecords, A::kNothing},
      {K::kColumnsFolder, A::kPicturePane, A::kPicturePane},
      {K::kColumn, A::kNothing, A::kNothing},
      {K::kPrimaryKeysFolder, A::kPicturePane, A::kPicturePane},
      {K::kPrimaryKey, A::kKeyDefinition, A::kKeyDefinition},
      {K::kUniqueKey, A::kKeyDefinition, A::kKeyDefinition},
      {K::kForeignKey, A::kKeyDefinition, A::kKeyDefinition},
      {K::kIndexesFolder, A::kPicturePane, A::kPicturePane},
      {K::kIndex, A::kKeyDefinition, A::kKeyDefinition},
      {K::kCheckConstraint, A::kKeyDefinition, A::kKeyDefinition},
      {K::kProgrammabilityFolder, A::kPicturePane, A::kPicturePane},
      {K::kProceduresFolder, A::kPicturePane, A::kPicturePane},
      {K::kProcedure, A::kObjectDefinition, A::kObjectDefinition},
      {K::kFunction, A::kObjectDefinition, A::kObjectDefinition},
      {K::kTrigger, A::kObjectDefinition, A::kObjectDefinition},
      {K::kViewsFolder, A::kPicturePane, A::kPicturePane},
      {K::kView, A::kObjectDefinition, A::kObjectDefinition},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClickActionOf(c.kind, false), c.onText) << static_cast<int>(c.kind);
    EXPECT_EQ(ClickActionOf(c.kind, true), c.onButton) << static_cast<int>(c.kind);
  }
}
}  // namespace
