/*
 * Fills in the item structures for the tree control's messages, so that callers can pass plain
 * arguments. Each method sets mask bits for just the fields it supplies or wants, and hands the
 * structure to the message wrapper of the class.
 */
#include "framework/win/TreeCtrl.h"

HTREEITEM CTreeCtrl::InsertItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<wchar_t*>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(const wchar_t* text, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  // Without the image bits the control ignores the zeroed image fields.
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<wchar_t*>(text);
  return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  // The buffer holds 1023 characters and the terminator; a longer text comes back cut.
  wchar_t text[1024] = {};
  TVITEMW tv = {};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = static_cast<int>(sizeof(text) / sizeof(text[0]));
  return GetItem(&tv) ? FromW(text) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const wchar_t* text) {
  TVITEMW tv = {};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = const_cast<wchar_t*>(text);
  return SetItem(&tv);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  TVITEMW tv = {};
  tv.mask = TVIF_STATE | TVIF_HANDLE;
  tv.hItem = item;
  tv.state = state;
  // Only state bits named in the mask change; the others keep their values.
  tv.stateMask = mask;
  return SetItem(&tv);
}

LPARAM CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEMW tv = {};
  tv.mask = TVIF_PARAM | TVIF_HANDLE;
  tv.hItem = item;
  // A failed read also gives 0, so it looks the same as an item whose data is 0.
  return GetItem(&tv) ? tv.lParam : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, LPARAM data) {
  TVITEMW tv = {};
  tv.mask = TVIF_PARAM | TVIF_HANDLE;
  tv.hItem = item;
  tv.lParam = data;
  return SetItem(&tv);
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const {
  TVHITTESTINFO info = {};
  info.pt = point;
  HTREEITEM item = HitTest(&info);
  if (flags) *flags = info.flags;
  return item;
}
