// The tree view's part of a saving: which items are checked, and the destination folder.
#include "browser/win/LeftViewSaving.h"

#include <shlobj.h>

#include "browser/win/LeftView.h"
#include "export/SaveSelection.h"
#include "platform/LocalTime.h"
#include "reader/MdfRepair.h"
#include "shell/ProductStrings.h"

namespace {
// Never null: SetSavingFolderPicker puts the shell's browser back when it is given null, so
// callers need no check.
SavingFolderPicker g_folderPicker = &BrowseForSavingFolder;
}  // namespace

void SetSavingFolderPicker(SavingFolderPicker picker) { g_folderPicker = picker ? picker : &BrowseForSavingFolder; }

// Returns false on cancel and leaves *folder alone. A virtual folder still returns true, with an
// empty path, so the caller has to cope with that.
bool BrowseForSavingFolder(HWND owner, CString* folder) {
  // The shell's browser expects COM on its thread.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  BROWSEINFOW info = {};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;  // the desktop on top
  info.lpszTitle = L"Select the Destination Path";
  info.ulFlags = BIF_VALIDATE;
  LPITEMIDLIST chosen = ::SHBrowseForFolderW(&info);
  wchar_t path[MAX_PATH] = {};
  if (chosen) {
    if (!::SHGetPathFromIDListW(chosen, path)) path[0] = L'\0';  // a virtual folder has no path
    ::CoTaskMemFree(chosen);
  }
  // Only a successful CoInitializeEx may be balanced. S_FALSE (already initialised) counts as
  // success, while a thread already in another apartment model gets a failure and must not be
  // uninitialised here.
  if (SUCCEEDED(com)) ::CoUninitialize();
  if (!chosen) return false;
  *folder = FromW(path);
  return true;
}

int CollectCheckedTreeObjects(const CTreeCtrl& tree, HTREEITEM programmabilityItem,
                              const std::vector<HTREEITEM>& registered) {
  HTREEITEM root = tree.GetRootItem();
  // Tables is found by position: FillTree inserts it as the root's first child and never sorts
  // that level. An empty tree gives null for both items, which the lambda below reads as
  // unchecked.
  HTREEITEM tables = root ? tree.GetChildItem(root) : nullptr;
  auto checked = [&tree](HTREEITEM item) { return item && tree.GetCheck(item); };
  std::vector<TreeItemCheck> items;
  items.reserve(registered.size());
  for (HTREEITEM item : registered) {
    TreeItemCheck check;
    check.caption = tree.GetItemText(item);
    check.checked = checked(item);
    // Only the root and Tables are flagged; Programmability and its four folders go into the list
    // unflagged, like the objects.
    check.isRootOrTablesFolder = item == root || item == tables;
    items.push_back(check);
  }
  return CollectCheckedObjects(checked(root), checked(tables), checked(programmabilityItem), items);
}

void ChooseSavingPathFromTree(HWND owner, const CTreeCtrl& tree, HTREEITEM programmabilityItem,
                              const std::vector<HTREEITEM>& registered) {
  // A result of 1 means the whole database and sets g_SaveAll to 1; a result of 2 sets it to 0.
  // This happens before the folder is asked for, so a cancelled dialog still leaves the selection
  // refreshed.
  g_SaveAll = CollectCheckedTreeObjects(tree, programmabilityItem, registered) == 1 ? 1 : 0;
  // Named before the dialog opens, so the time passed in is that of the command, not of the folder
  // choice.
  const CString folderName = MakeOutputFolderName(g_DbName, GetLocalDateTime());
  CString chosen;
  if (!g_folderPicker(owner, &chosen)) return;
  if (!PrepareOutputFolder(chosen, folderName)) {
    g_SavePath = chosen;
    ::MessageBoxW(owner, L"Saving path doesn't exist, select another path for saving ", g_ProductName,
                  MB_OK | MB_ICONINFORMATION);
  }
}

// --- The tree view's own members ---

namespace {
// Keeps the order of g_TableHandles, which FillTree sorted by listOrder.
std::vector<HTREEITEM> RegisteredItems() {
  std::vector<HTREEITEM> items;
  items.reserve(g_TableHandles.GetCount());
  for (const _TableHandle& handle : g_TableHandles) items.push_back(handle.m_hItem);
  return items;
}
}  // namespace

int CLeftView::CollectCheckedObjects() {
  return CollectCheckedTreeObjects(GetTreeCtrl(), m_programmabilityItem, RegisteredItems());
}

void CLeftView::ChooseSavingPath() {
  ChooseSavingPathFromTree(m_hWnd, GetTreeCtrl(), m_programmabilityItem, RegisteredItems());
}
