// What a saving saves and where: the checked captions, the whole-database flag and the output folder.
// The tree view reads its items and the folder browser; these functions hold the rules, window-free.
#pragma once

#include <vector>

#include "framework/List.h"
#include "framework/String.h"
#include "platform/LocalTime.h"

// One checked tree item, by its caption exactly as the tree shows it: a table's name (schema.name
// outside dbo) with its row count in parentheses, a module's name (the same), a folder's word with its
// child count.
struct _CheckeTable {
  CString m_caption;
};

extern int g_SaveAll;                          // 1: the whole database; 0: only g_CheckedObjects
extern CList<_CheckeTable> g_CheckedObjects;   // in the order of the tree's registered items
extern CString g_SavePath;                     // the output folder, ending with a path separator
extern int g_SavePathChosen;                   // 1 once the output folder has been made for this saving

// One registered tree item as the collection sees it, in the order of the tree's registered items.
struct TreeItemCheck {
  CString caption;
  bool checked = false;
  bool isRootOrTablesFolder = false;  // the root and the Tables folder never enter the list
};

// Empties g_CheckedObjects. Returns 1 (whole database, list left empty) when the root is checked or both
// the Tables and the Programmability folders are; otherwise appends the caption of every checked item
// that is neither the root nor the Tables folder, in the given order, and returns 2.
int CollectCheckedObjects(bool rootChecked, bool tablesFolderChecked, bool programmabilityChecked,
                          const std::vector<TreeItemCheck>& items);

// The table name of a checked caption: the caption up to, not including, its last "("; empty when it
// has none. Table and key savings use it; module savings compare the whole caption.
CString TableNameOfCaption(const CString& caption);

// The output folder's name: "VLRecovered_", the database name's folder form, ".mdf_", hh.mm.ss, "_",
// MM-dd-yy (local time, 24-hour clock, two digits each).
CString MakeOutputFolderName(const CString& dbName, const LocalDateTime& when);

// The end of the destination choice: when chosenFolder exists, g_SavePath becomes chosenFolder, a
// separator unless it ends with one, folderName and a separator; the folder is made (an existing one is
// used) and g_SavePathChosen is set. Returns false, with nothing changed, when chosenFolder is empty or
// does not exist (the tree view then tells the user).
bool PrepareOutputFolder(const CString& chosenFolder, const CString& folderName);
