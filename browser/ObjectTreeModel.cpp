/*
 * Builds the object tree in one pass from the catalogue lists. BuildObjectTree lays out the root,
 * the tables and the modules first, numbering the listed ones through one running counter, and
 * fills the folders under each table last. Folder captions are set after their children are in
 * place, since they carry the count. Nodes are held by value in vectors, so a reference to one
 * lasts only while its parent's vector does not grow; the order of the steps depends on this.
 */
#include "browser/ObjectTreeModel.h"

#include "export/ColumnOrder.h"
#include "export/SavingWriter.h"
#include "reader/SchemaNames.h"
#include "reader/SqlTypes.h"

namespace {
ObjectTreeNode Node(const CString& caption, TreeItemKind kind, int64_t objectId = 0) {
  ObjectTreeNode node;
  node.caption = caption;
  node.kind = kind;
  node.objectId = objectId;
  return node;
}

// Gives the node the next place in the list of listed items.
void List(ObjectTreeNode& node, int& nextListOrder) {
  // The counter is shared by reference, so the order of the calls to List alone decides the
  // numbering, not the place of a node in the tree.
  node.listed = true;
  node.listOrder = nextListOrder++;
}

void FillColumns(ObjectTreeNode& folder, int64_t tableId) {
  // The matching columns are copied so that sorting them leaves g_AllColumns in its own order.
  CList<_SYSCOLUMNS> columns;
  for (const _SYSCOLUMNS& c : g_AllColumns)
    if (c.m_objectId == tableId) columns.AddTail(c);
  if (!columns.IsEmpty()) SortColumnsByOrder(columns);
  for (const _SYSCOLUMNS& c : columns) folder.children.push_back(Node(ColumnCaption(c), TreeItemKind::kColumn));
  folder.caption = FolderCaption("Columns", folder.children.size());
}

// Compares names only, across objects of every type and table, not just the keys of the table at
// hand.
bool IsObjectName(const CString& name) {
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_name == name) return true;
  return false;
}

void FillKeysAndIndexes(int64_t tableId, ObjectTreeNode& primaryKeys, ObjectTreeNode& indexes) {
  // One entry per index id, the first one met (2005/2008 list a heap or clustered index once per unit).
  std::vector<const _SYSINDEXES*> entries;
  for (const _SYSINDEXES& e : g_AllIndexes) {
    if (static_cast<int64_t>(e.m_objectId) != tableId) continue;
    bool known = false;
    // Entries with the same index id count as one: ids 1, 1, 2 leave two entries, the first and
    // the third. The pointers refer into g_AllIndexes, which must not change meanwhile.
    for (const _SYSINDEXES* kept : entries) known = known || kept->m_indexId == e.m_indexId;
    if (!known) entries.push_back(&e);
  }
  // The loop stops at the first match, so this folder holds one key at most.
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_parentId == tableId && o.m_type == "PK") {
      primaryKeys.children.push_back(Node(o.m_name, TreeItemKind::kPrimaryKey, o.m_objectId));
      break;
    }
  for (const _SYSINDEXES* e : entries) {
    // Indexes named like an object back a key or constraint (shown in their own folders); an unnamed entry
    // is a heap; "_WA_Sys_" names are statistics the server made by itself.
    if (IsObjectName(e->m_name) || e->m_name.IsEmpty() || e->m_name.Left(8) == "_WA_Sys_") continue;
    // The node gets no object id, so an index has to be looked up later by its table and name.
    indexes.children.push_back(Node(e->m_name, TreeItemKind::kIndex));
  }
  indexes.caption = FolderCaption("Indexes", indexes.children.size());
  primaryKeys.caption = FolderCaption("Primary Keys", primaryKeys.children.size());
}

void FillObjectsOfType(ObjectTreeNode& folder, int64_t tableId, const char* type, TreeItemKind kind,
                       const char* word) {
  // The type is compared as a whole, so a one-letter code has to be passed with its trailing
  // space.
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_parentId == tableId && o.m_type == type) folder.children.push_back(Node(o.m_name, kind, o.m_objectId));
  folder.caption = FolderCaption(word, folder.children.size());
}

void FillTableFolders(ObjectTreeNode& table) {
  int64_t id = table.objectId;
  table.children.push_back(Node(CString("Columns"), TreeItemKind::kColumnsFolder));
  table.children.push_back(Node(CString("Primary Keys"), TreeItemKind::kPrimaryKeysFolder));
  table.children.push_back(Node(CString("Unique Keys"), TreeItemKind::kUniqueKeysFolder));
  table.children.push_back(Node(CString("Foreign Keys"), TreeItemKind::kForeignKeysFolder));
  table.children.push_back(Node(CString("Indexes"), TreeItemKind::kIndexesFolder));
  table.children.push_back(Node(CString("Constraints"), TreeItemKind::kConstraintsFolder));
  // Taken only after all six folders are added. The fixed positions below rely on the order of the
  // lines above: 0 columns, 1 primary keys, 2 unique keys, 3 foreign keys, 4 indexes, 5
  // constraints.
  std::vector<ObjectTreeNode>& f = table.children;
  FillColumns(f[0], id);
  FillKeysAndIndexes(id, f[1], f[4]);
  FillObjectsOfType(f[3], id, "F ", TreeItemKind::kForeignKey, "Foreign Keys");
  FillObjectsOfType(f[5], id, "C ", TreeItemKind::kCheckConstraint, "Constraints");
  FillObjectsOfType(f[2], id, "UQ", TreeItemKind::kUniqueKey, "Unique Keys");
}

}  // namespace

CString FolderCaption(const char* word, size_t count) {
  return CString(word) + CString::Format("(%zu)", count);
}

int32_t TreeRowCount(int64_t tableId) {
  int32_t rows = 0;
  // There is no break, so a later entry of the table overwrites an earlier one.
  for (const _SYSINDEXES& e : g_AllIndexes)
    if (static_cast<int64_t>(e.m_objectId) == tableId) rows = e.m_rowCount;
  return rows;
}

CString ColumnCaption(const _SYSCOLUMNS& column) {
  CString type = GetTypeName(column);
  CString size;
  switch (column.m_typeId) {
    case 106:  // decimal
    case 108:  // numeric
      size = CString::Format("%u,%u", column.m_precision, column.m_scale);
      break;
    case 41:  // time
    case 42:  // datetime2
    case 43:  // datetimeoffset
      size = CString::Format("%u", column.m_scale);
      break;
    default: {
      // -1 is written as "max", and 0 leaves size empty, so the caption has no inner parentheses.
      // A result of 50 for a nullable or other column adds "(50)" after the type name.
      int d = GetDisplayLength(type, column.m_length);
      if (d == -1) size = CString("max");
      else if (d != 0) size = CString::Format("%d", d);
    }
  }
  CString caption = column.m_name + "(" + type;
  if (!size.IsEmpty()) caption += CString("(") + size + ")";
  return caption + "," + GetNullabilityText(column) + ")";
}

ObjectTreeNode BuildObjectTree(const CString& rootCaption) {
  int nextListOrder = 0;
  ObjectTreeNode root = Node(rootCaption, TreeItemKind::kRoot);
  root.children.reserve(2);  // Tables and Programmability: references to both stay valid
  List(root, nextListOrder);
  root.children.push_back(Node(CString("Tables"), TreeItemKind::kTablesFolder));
  List(root.children[0], nextListOrder);

  ObjectTreeNode& tables = root.children[0];
  for (const _SYSOBJECTS& t : g_UserTables) {
    CString caption = ShownObjectName(t) + CString::Format("(%d)", TreeRowCount(t.m_objectId));
    tables.children.push_back(Node(caption, TreeItemKind::kTable, t.m_objectId));
    // List uses the reference at once, before the next push_back can move the tables.
    List(tables.children.back(), nextListOrder);
  }
  tables.caption = FolderCaption("Tables", tables.children.size());

  root.children.push_back(Node(CString("Programmability"), TreeItemKind::kProgrammabilityFolder));
  ObjectTreeNode& programmability = root.children[1];
  static const struct {
    const char* word;
    TreeItemKind folder, item;
  } kFolders[] = {{"Procedures", TreeItemKind::kProceduresFolder, TreeItemKind::kProcedure},
                  {"Functions", TreeItemKind::kFunctionsFolder, TreeItemKind::kFunction},
                  {"Triggers", TreeItemKind::kTriggersFolder, TreeItemKind::kTrigger},
                  {"Views", TreeItemKind::kViewsFolder, TreeItemKind::kView}};
  for (const auto& f : kFolders) programmability.children.push_back(Node(CString(f.word), f.folder));
  for (const _SYSOBJECTS& o : g_AllObjects) {
    int folder = ModuleKindOf(o.m_type);  // the folders are in the module kinds' order
    // A negative kind means the object belongs in none of the four folders; it must be skipped
    // before the kind is used as an index.
    if (folder < 0) continue;
    ObjectTreeNode& parent = programmability.children[folder];
    parent.children.push_back(Node(ShownObjectName(o), kFolders[folder].item, o.m_objectId));
    List(parent.children.back(), nextListOrder);
  }
  for (int i = 0; i < 4; ++i) {
    ObjectTreeNode& folder = programmability.children[i];
    folder.caption = FolderCaption(kFolders[i].word, folder.children.size());
  }
  // The folders are numbered after all modules. With 2 tables and 3 modules the root is 0, Tables
  // 1, the tables 2 and 3, the modules 4 to 6, these folders 7 to 10 and Programmability 11.
  for (ObjectTreeNode& folder : programmability.children) List(folder, nextListOrder);
  List(programmability, nextListOrder);

  // Nothing added here goes through List, so these nodes keep listOrder -1 and the numbering above
  // is final.
  for (ObjectTreeNode& table : tables.children) FillTableFolders(table);
  return root;
}
