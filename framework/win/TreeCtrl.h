// CTreeCtrl: the tree control ("SysTreeView32"); each call sends the control's own message.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/win/Wnd.h"

// Wraps a tree view in single-message calls, with the items and their handles owned by the
// control. Walking, selecting and checking are built on a few general calls: GetNextItem and
// Select take a code that picks the relation or the kind of selection, and the named variants pass
// a fixed one. A handle is valid only until its item is deleted, which also deletes the items
// below it.
class CTreeCtrl : public CWnd {
 public:
  HTREEITEM InsertItem(TVINSERTSTRUCTW* insert) { return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert))); }
  HTREEITEM InsertItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(const wchar_t* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
  // Deleting the root handle empties the whole tree.
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  // The caller sets the mask and the item handle, and for text also a buffer and its size.
  BOOL GetItem(TVITEMW* item) const { return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
  BOOL SetItem(TVITEMW* item) { return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, const wchar_t* text);
  UINT GetItemState(HTREEITEM item, UINT mask) const { return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask)); }
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  BOOL GetCheck(HTREEITEM item) const { return ((GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) - 1) > 0; }
  // The check box is a state image, whose index is kept in bits 12 to 15: image 2 (0x2000) is
  // ticked, image 1 (0x1000) is clear.
  BOOL SetCheck(HTREEITEM item, BOOL check) { return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK); }
  LPARAM GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, LPARAM data);
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const { return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item))); }
  // The control ignores the item for this code, so null will do.
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  // Looks for a real first child; a child count merely declared for the item does not matter here.
  BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
  // A null item clears the selection, or the drop highlight, depending on the code.
  BOOL Select(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, code, reinterpret_cast<LPARAM>(item))); }
  BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
  BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
  BOOL Expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
  // The 0 limits sorting to the direct children; deeper levels keep their order.
  BOOL SortChildren(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(item))); }
  UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
  // The point is in client coordinates; the result is null when no item is there.
  HTREEITEM HitTest(TVHITTESTINFO* info) const { return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
  HTREEITEM HitTest(POINT point, UINT* flags) const;
  // The kind selects the normal or the state image list, and the list set before is returned.
  HIMAGELIST SetImageList(HIMAGELIST list, int kind) { return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, kind, reinterpret_cast<LPARAM>(list))); }
};
