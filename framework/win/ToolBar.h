// CToolBar: the toolbar ("ToolbarWindow32"). LoadToolBar reads a toolbar layout resource (type 241:
// WORD version 1, image width, image height, button count, then one command id per button, 0 for a
// separator) and adds its buttons; the images come from LoadBitmap or from image lists set later.
//
// Docking: after EnableDocking the toolbar has a gripper (a strip before its first button) and is
// placed by its frame on one side of the client area (CFrameWnd::DockControlBar). Dragging the gripper
// and letting go sends the parent WM_NOTIFY kToolBarDropped (NMTOOLBARDROP) with the point where the
// mouse was released; the frame then docks the bar on the side nearest to it. On the left and right
// the buttons wrap to a column.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/win/Wnd.h"

// Sides of a frame's client area; a set of them is a mask of kDock* bits.
enum class DockSide { kTop, kBottom, kLeft, kRight };
enum : DWORD { kDockTop = 1, kDockBottom = 2, kDockLeft = 4, kDockRight = 8, kDockAny = 15 };
inline DWORD DockBit(DockSide side) { return 1u << static_cast<int>(side); }

// The toolbar's notification to its parent when a drag by the gripper ends with the button released.
const UINT kToolBarDropped = 0x7B01;
struct NMTOOLBARDROP {
  NMHDR hdr;
  POINT screenPoint;  // where the mouse button was released
};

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
  int GetState(UINT id) const { return static_cast<int>(SendMessage(TB_GETSTATE, id)); }
  BOOL SetState(UINT id, int state) { return static_cast<BOOL>(SendMessage(TB_SETSTATE, id, MAKELPARAM(state, 0))); }

  // --- Docking ---
  // Gives the toolbar its gripper and lets the frame place it on the sides of `sides` (kDock* bits).
  void EnableDocking(DWORD sides);
  DWORD DockingSides() const { return m_dockSides; }
  // Lays the buttons out for a side: one row on the top and bottom, one column on the left and right.
  void SetDockSide(DockSide side);
  DockSide GetDockSide() const { return m_side; }
  bool IsVertical() const { return m_side == DockSide::kLeft || m_side == DockSide::kRight; }
  // The window size the buttons need on the current side (gripper included); the frame stretches the
  // other dimension over its side.
  SIZE CalcDockedSize() const;
  // The gripper's rectangle in window coordinates (empty without docking).
  RECT GripperRect() const;
  static const int kGripperSize = 8;

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void PaintGripper();
  // The drag ends with the button released at clientPoint: the parent is told where.
  void Drop(POINT clientPoint);

  SIZE m_imageSize = {16, 15};
  DWORD m_dockSides = 0;  // 0: no docking, no gripper
  DockSide m_side = DockSide::kTop;
  bool m_dragging = false;
};
