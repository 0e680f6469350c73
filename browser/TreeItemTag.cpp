/*
 * Packs an item's kind and object id into one integer, with the kind in the low 8 bits, and maps a
 * kind to the action of a click.
 */
#include "browser/TreeItemTag.h"

namespace {
constexpr int64_t kKindRange = 256;
}

int64_t EncodeTreeItemTag(TreeItemKind kind, int64_t objectId) {
  return objectId * kKindRange + static_cast<int64_t>(kind);
}

TreeItemTag DecodeTreeItemTag(int64_t data) {
  TreeItemTag tag;
  int64_t kind = data & (kKindRange - 1);  // the low byte, also for a negative id
  tag.kind = static_cast<TreeItemKind>(kind);
  // Id 5 with kind 3 is stored as 1283, which gives back 3 and (1283 - 3) / 256 = 5. Removing the
  // kind first makes the division exact, so negative ids survive too.
  tag.objectId = (data - kind) / kKindRange;
  return tag;
}

TreeClickAction ClickActionOf(TreeItemKind kind, bool onExpandButton) {
  switch (kind) {
    case TreeItemKind::kPrimaryKey:
    case TreeItemKind::kUniqueKey:
    case TreeItemKind::kForeignKey:
    case TreeItemKind::kIndex:
    case TreeItemKind::kCheckConstraint:
      return TreeClickAction::kKeyDefinition;
    case TreeItemKind::kProcedure:
    case TreeItemKind::kFunction:
    case TreeItemKind::kTrigger:
    case TreeItemKind::kView:
      return TreeClickAction::kObjectDefinition;
    case TreeItemKind::kTable:
      return onExpandButton ? TreeClickAction::kNothing : TreeClickAction::kTableRecords;
    case TreeItemKind::kColumn:
      return TreeClickAction::kNothing;
    default:
      return TreeClickAction::kPicturePane;  // the root and the folders, also on their expand buttons
  }
}
