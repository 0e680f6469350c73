/*
 * Packs the caller's arguments into the structures the list-view messages take and hands back the
 * control's answer.
 */
#include "framework/win/ListCtrl.h"

#include <vector>

int CListCtrl::InsertColumn(int index, const wchar_t* caption, int format, int width) {
  LVCOLUMNW column = {};
  // A negative width leaves LVCF_WIDTH out of the mask, so the control ignores cx.
  column.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0);
  column.fmt = format;
  column.cx = width;
  column.pszText = const_cast<wchar_t*>(caption);
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column)));
}

int CListCtrl::InsertItem(int index, const wchar_t* text) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<wchar_t*>(text);
  return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int index, int subItem, const wchar_t* text) {
  LVITEMW item = {};
  item.iSubItem = subItem;
  item.pszText = const_cast<wchar_t*>(text);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const {
  // The control copies at most the buffer's size; grow until the text fits.
  for (size_t size = 256;; size *= 4) {
    std::vector<wchar_t> text(size, L'\0');
    LVITEMW item = {};
    item.iSubItem = subItem;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(size);
    LRESULT length = SendMessage(LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
    // A text that fills the buffer may have been cut, so it is read again with four times the
    // room: 254 characters pass at size 256, as 254 + 1 < 256, while 255 lead to 1024. Growth ends
    // at 1u << 20, where the text is returned even if cut.
    if (static_cast<size_t>(length) + 1 < size || size >= (1u << 20)) return FromW(text.data());
  }
}
