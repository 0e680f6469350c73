// The object tree as data: which items the tree view shows after an analysis, in which order, with
// which captions and which of them carry a check box. Built from the catalogue lists alone; the Windows
// tree view inserts the nodes as they come (children in insertion order) and then sorts the children of
// the Tables folder and of the four programmability folders with the control's own sort.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/String.h"
#include "reader/Catalogue.h"

enum class TreeItemKind {
  kRoot,
  kTablesFolder,
  kTable,
  kColumnsFolder,
  kColumn,
  kPrimaryKeysFolder,
  kPrimaryKey,
  kUniqueKeysFolder,
  kUniqueKey,
  kForeignKeysFolder,
  kForeignKey,
  kIndexesFolder,
  kIndex,
  kConstraintsFolder,
  kCheckConstraint,
  kProgrammabilityFolder,
  kProceduresFolder,
  kProcedure,
  kFunctionsFolder,
  kFunction,
  kTriggersFolder,
  kTrigger,
  kViewsFolder,
  kView,
};

struct ObjectTreeNode {
  CString caption;
  TreeItemKind kind = TreeItemKind::kRoot;
  // Listed: the item has a check box and counts for saving. listOrder is its place in the list of
  // listed items (the root 0, Tables 1, the tables, the modules, the four programmability folders and
  // last Programmability); -1 for every other item.
  bool listed = false;
  int listOrder = -1;
  int64_t objectId = 0;  // the table, key, constraint or module; 0 for folders, columns and indexes
  std::vector<ObjectTreeNode> children;
};

// The whole tree under a root captioned rootCaption, from g_UserTables, g_AllIndexes, g_AllObjects and
// g_AllColumns. Folder captions carry their child counts ("Tables(13)"); tables and modules outside dbo
// are captioned schema.name (ShownObjectName); a table's caption carries its row count (the last g_AllIndexes entry of the table; 0 without one). Children are in insertion order:
// tables in g_UserTables order, modules in g_AllObjects order.
ObjectTreeNode BuildObjectTree(const CString& rootCaption);

// One table's column caption: name "(" type ["(" size ")"] "," nullability ")", e.g. "Price(decimal(18,2),Not Null)".
CString ColumnCaption(const _SYSCOLUMNS& column);

// A folder's final caption: the word, "(", the count in decimal, ")".
CString FolderCaption(const char* word, size_t count);

// The table items' row count as the tree shows it: the row count of the last entry of g_AllIndexes whose
// object id (sign-extended) is tableId; 0 when there is none.
int32_t TreeRowCount(int64_t tableId);
