// What a saving saves and where, read from the object tree: the checked captions and the output folder
// made in the folder the user picks. CLeftView's ChooseSavingPath and CollectCheckedObjects are these
// functions applied to the view's own tree, its Programmability item and the registered tree items.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "framework/String.h"
#include "framework/win/TreeCtrl.h"

// Asks the user for an existing folder, owned by owner. True with *folder set to the chosen item's
// file-system path (empty for an item that has none); false when the user cancelled.
using SavingFolderPicker = bool (*)(HWND owner, CString* folder);
// The shell's classic folder browser: desktop on top, "Select the Destination Path", BIF_VALIDATE only.
bool BrowseForSavingFolder(HWND owner, CString* folder);
// Replaces the folder choice (tests); null restores BrowseForSavingFolder.
void SetSavingFolderPicker(SavingFolderPicker picker);

// Refills g_CheckedObjects from tree: 1 (list left empty) when the root is checked or both the first
// child of the root (Tables) and programmabilityItem are; otherwise the captions of the checked items of
// registered that are neither the root nor Tables, in that order, and 2. "Checked" is every state image
// but 1, the unchecked one.
int CollectCheckedTreeObjects(const CTreeCtrl& tree, HTREEITEM programmabilityItem,
                              const std::vector<HTREEITEM>& registered);

// The Save command's choice: g_SaveAll from the checks, the output folder's name from the local time at
// which the folder browser opens, then the browser owned by owner. Cancel changes nothing more; a folder
// that does not exist gets "Saving path doesn't exist, select another path for saving " (owned by owner);
// otherwise the output folder is made in it, g_SavePath names it and g_SavePathChosen is 1.
void ChooseSavingPathFromTree(HWND owner, const CTreeCtrl& tree, HTREEITEM programmabilityItem,
                              const std::vector<HTREEITEM>& registered);
