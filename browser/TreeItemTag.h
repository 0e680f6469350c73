// What a tree item is, kept in the item's own data so that a click knows it without reading captions
// (a table may be called "PrimaryContacts", a procedure "Indexes2"): the kind the object tree gave the
// item and the object id of its table, key, constraint or module (0 for folders, columns and indexes).
// Items that carry no tag (data 0) read as the root.
#pragma once

#include <cstdint>

#include "browser/ObjectTreeModel.h"

struct TreeItemTag {
  TreeItemKind kind = TreeItemKind::kRoot;
  int64_t objectId = 0;
};

// The item data holding a tag, and back. Object ids are 32-bit values; the data needs 40 bits.
int64_t EncodeTreeItemTag(TreeItemKind kind, int64_t objectId);
TreeItemTag DecodeTreeItemTag(int64_t data);

// What a left click on an item's label or expand button shows in the right pane.
enum class TreeClickAction {
  kPicturePane,       // the root and every folder
  kKeyDefinition,     // a primary, unique or foreign key, an index, a check constraint
  kObjectDefinition,  // a procedure, function, trigger or view
  kTableRecords,      // a table's text
  kNothing,           // a column, or a table's expand button
};
TreeClickAction ClickActionOf(TreeItemKind kind, bool onExpandButton);
