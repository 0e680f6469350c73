// CToolBar: the toolbar ("ToolbarWindow32"). LoadToolBar reads a toolbar layout resource (type 241:
// WORD version 1, image width, image height, button count, then one command id per button, 0 for a
// separator) and adds its buttons; the images come from LoadBitmap or from image lists set later.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/win/Wnd.h"

class CToolBar : public CWnd {
 public:
  bool CreateEx(HWND parent, DWORD controlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CCS_TOP, UINT id = 59392);
  // Adds the buttons of layout resource id; false when it is missing or damaged.
  virtual bool LoadToolBar(UINT resourceId);
  // Adds a bitmap strip as the buttons' plain images.
  bool LoadBitmap(UINT bitmapId);
  SIZE ImageSize() const { return m_imageSize; }

  int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  BOOL GetButton(int index, TBBUTTON* button) const { return static_cast<BOOL>(SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(button))); }
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT id) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id)); }
  BOOL EnableButton(UINT id, BOOL enable) { return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, id, MAKELPARAM(enable, 0))); }
  BOOL IsButtonEnabled(UINT id) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, id)); }
  BOOL GetItemRect(int index, RECT* rect) const { return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect))); }
  BOOL SetBitmapSize(SIZE size) { return static_cast<BOOL>(SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy))); }
  BOOL SetButtonSize(SIZE size) { return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy))); }
  HIMAGELIST SetImageList(HIMAGELIST list) { return reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list))); }
  HIMAGELIST SetHotImageList(HIMAGELIST list) { return reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(list))); }
  HIMAGELIST SetDisabledImageList(HIMAGELIST list) { return reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(list))); }
  void AutoSize() { SendMessage(TB_AUTOSIZE); }

 private:
  SIZE m_imageSize = {16, 15};
};
