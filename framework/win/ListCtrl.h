// CListCtrl: the list control ("SysListView32"); each call sends the control's own message.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/win/Wnd.h"

// Wraps a list view window in thin calls: each method packs its arguments into one message and
// casts the reply back. No state is kept here, so items, columns and styles live in the control
// and a call needs its window to exist. Column counting is the exception in that it goes through
// the header window.
class CListCtrl : public CWnd {
 public:
  int InsertColumn(int index, const wchar_t* caption, int format = LVCFMT_LEFT, int width = -1);
  BOOL DeleteColumn(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, index)); }
  HWND GetHeaderCtrl() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }
  int GetColumnCount() const { return static_cast<int>(::SendMessageW(GetHeaderCtrl(), HDM_GETITEMCOUNT, 0, 0)); }
  int InsertItem(int index, const wchar_t* text);
  BOOL SetItemText(int item, int subItem, const wchar_t* text);
  CString GetItemText(int item, int subItem) const;
  BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, item)); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  // A mask of 0 makes the control replace the whole extended style, so to add one bit, combine it
  // with GetExtendedStyle() first.
  DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }
  BOOL EnsureVisible(int item, BOOL partialOk) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, item, partialOk)); }
  // Room for count items (a list that is not virtual only allocates ahead).
  BOOL SetItemCount(int count) { return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, count)); }
  // The width travels in the low 16 bits.
  BOOL SetColumnWidth(int column, int width) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0))); }
};
