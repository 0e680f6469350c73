/*
 * Fills a toolbar from a layout resource and, once docking is enabled, adds a gripper that can be
 * dragged. The gripper is cut out of the non-client area, so the control's own button layout and
 * mouse handling stay unaware of it. A press on it captures the mouse, and the release is reported
 * to the parent, which decides on the new side; SetDockSide then rearranges the buttons.
 * LoadToolBar has to run before LoadBitmap, which counts the buttons already present.
 */
#include "framework/win/ToolBar.h"

#include <vector>

bool CToolBar::CreateEx(HWND parent, DWORD controlStyle, DWORD style, UINT id) {
  RECT none = {0, 0, 0, 0};
  if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEW, L"", style | controlStyle, none, parent, id)) return false;
  // The control learns the size of TBBUTTON from this message, which has to precede the adding of
  // buttons.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  return true;
}

bool CToolBar::LoadToolBar(UINT resourceId) {
  HRSRC found = ::FindResourceW(AppInstance(), MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(241));
  if (!found) return false;
  DWORD size = ::SizeofResource(AppInstance(), found);
  HGLOBAL loaded = ::LoadResource(AppInstance(), found);
  const WORD* words = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
  // Four words of header must be present before the button count in words[3] can be read.
  if (!words || size < 4 * sizeof(WORD) || words[0] != 1) return false;
  size_t count = words[3];
  if (size < (4 + count) * sizeof(WORD)) return false;  // a layout cut short is refused whole
  m_imageSize = SIZE{words[1], words[2]};
  // The image size has to be set before any bitmap is added.
  SetBitmapSize(m_imageSize);
  std::vector<TBBUTTON> buttons;
  int image = 0;
  for (size_t i = 0; i < count; ++i) {
    TBBUTTON button = {};
    button.idCommand = words[4 + i];
    if (button.idCommand == 0) {
      button.fsStyle = BTNS_SEP;
    } else {
      // Separators use no image, so ids 100, 0, 101 give the two buttons images 0 and 1.
      button.iBitmap = image++;
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = BTNS_BUTTON;
    }
    buttons.push_back(button);
  }
  SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  AutoSize();
  return true;
}

bool CToolBar::LoadBitmap(UINT bitmapId) {
  TBADDBITMAP add = {AppInstance(), bitmapId};
  int images = 0;
  // Counts the buttons with a command id, which matches the way LoadToolBar numbers the images.
  for (int i = 0; i < GetButtonCount(); ++i)
    if (GetItemID(i) != 0) ++images;
  return SendMessage(TB_ADDBITMAP, images, reinterpret_cast<LPARAM>(&add)) >= 0;
}

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON button = {};
  return GetButton(index, &button) ? static_cast<UINT>(button.idCommand) : 0;
}

void CToolBar::EnableDocking(DWORD sides) {
  // Bits outside the four sides are dropped; a result of 0 leaves the bar without a gripper.
  m_dockSides = sides & kDockAny;
  // The frame places and sizes the bar; the control must not align itself to its parent.
  ModifyStyle(0, CCS_NOPARENTALIGN | CCS_NORESIZE);
  // SWP_FRAMECHANGED forces a new WM_NCCALCSIZE, which is what makes room for the gripper at once.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CToolBar::SetDockSide(DockSide side) {
  m_side = side;
  const bool vertical = IsVertical();
  ModifyStyle(vertical ? 0 : CCS_VERT, vertical ? CCS_VERT : 0);
  // The buttons are deleted and added again with their wrap marks: the control lays out a changed
  // wrap state only at its next change of buttons.
  std::vector<TBBUTTON> buttons(static_cast<size_t>(GetButtonCount()));
  for (size_t i = 0; i < buttons.size(); ++i) {
    GetButton(static_cast<int>(i), &buttons[i]);
    // A wrap mark on each button ends the row after it, which gives a single column.
    if (vertical) buttons[i].fsState |= TBSTATE_WRAP;
    else buttons[i].fsState &= ~TBSTATE_WRAP;
  }
  while (GetButtonCount() > 0) SendMessage(TB_DELETEBUTTON, 0);
  SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  AutoSize();
  // The gripper moves from the left edge to the top edge or back.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

SIZE CToolBar::CalcDockedSize() const {
  RECT buttons = {0, 0, 0, 0};
  bool any = false;
  for (int i = 0; i < GetButtonCount(); ++i) {
    RECT r;
    // The control gives no rectangle for a hidden button, so it adds nothing to the size.
    if (!GetItemRect(i, &r)) continue;
    if (!any) buttons = r;
    else ::UnionRect(&buttons, &buttons, &r);
    any = true;
  }
  RECT window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // The difference between window and client includes the gripper strip. On a horizontal bar
  // without other borders, buttons from 2 to 200 give 200 + 2 + 8 = 210.
  const int frameX = (window.right - window.left) - client.right;
  const int frameY = (window.bottom - window.top) - client.bottom;
  // The margin the control leaves before its first button, again after the last one.
  return SIZE{buttons.right + (buttons.left > 0 ? buttons.left : 0) + frameX,
              buttons.bottom + (buttons.top > 0 ? buttons.top : 0) + frameY};
}

RECT CToolBar::GripperRect() const {
  if (!m_dockSides) return RECT{0, 0, 0, 0};
  RECT window;
  GetWindowRect(&window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  return IsVertical() ? RECT{0, 0, width, kGripperSize} : RECT{0, 0, kGripperSize, height};
}

void CToolBar::PaintGripper() {
  // The strip lies outside the client area, so a window DC is needed, with its origin at the
  // window's corner.
  HDC dc = ::GetWindowDC(m_hWnd);
  RECT strip = GripperRect();
  ::FillRect(dc, &strip, ::GetSysColorBrush(COLOR_BTNFACE));
  // A raised bar of three pixels across the strip, as grippers look.
  RECT bar = IsVertical() ? RECT{strip.left + 2, strip.top + 2, strip.right - 2, strip.top + 5}
                          : RECT{strip.left + 2, strip.top + 2, strip.left + 5, strip.bottom - 2};
  ::DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_RECT);
  ::ReleaseDC(m_hWnd, dc);
}

void CToolBar::Drop(POINT clientPoint) {
  // The drag is over and the capture released before the parent is told, since the parent may move
  // or rearrange the bar inside that synchronous call.
  m_dragging = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  NMTOOLBARDROP drop = {};
  drop.hdr.hwndFrom = m_hWnd;
  drop.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  drop.hdr.code = kToolBarDropped;
  drop.screenPoint = clientPoint;
  ::ClientToScreen(m_hWnd, &drop.screenPoint);
  ::SendMessageW(GetParent(), WM_NOTIFY, drop.hdr.idFrom, reinterpret_cast<LPARAM>(&drop));
}

LRESULT CToolBar::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!m_dockSides) return CWnd::OnMessage(msg, wParam, lParam);
  switch (msg) {
    case WM_NCCALCSIZE: {
      // The control works out its own client area first; the strip is then taken from the result.
      LRESULT result = Default(msg, wParam, lParam);
      RECT* client = reinterpret_cast<RECT*>(lParam);  // the first rectangle in both forms
      if (IsVertical()) client->top += kGripperSize;
      else client->left += kGripperSize;
      return result;
    }
    case WM_NCPAINT:
      Default(msg, wParam, lParam);
      PaintGripper();
      return 0;
    case WM_NCHITTEST: {
      // The casts keep the sign: on a monitor left of or above the primary one, screen coordinates
      // are negative.
      POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      RECT window;
      GetWindowRect(&window);
      RECT grip = GripperRect();
      ::OffsetRect(&grip, window.left, window.top);
      // This code makes Windows send WM_NCLBUTTONDOWN with HTBORDER, by which the press below
      // recognises the gripper.
      if (::PtInRect(&grip, at)) return HTBORDER;
      break;
    }
    case WM_NCLBUTTONDOWN:
      if (wParam != HTBORDER) break;
      m_dragging = true;
      ::SetCapture(m_hWnd);
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
      return 0;
    case WM_MOUSEMOVE:
      if (!m_dragging) break;
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
      return 0;
    case WM_LBUTTONUP:
      if (!m_dragging) break;
      // With the mouse captured, the release can lie outside the bar, so its client coordinates
      // may be negative.
      Drop(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_CAPTURECHANGED:  // the drag was taken away (another window, a menu): no drop
      // Drop's own ReleaseCapture also arrives here, with the flag already cleared.
      m_dragging = false;
      break;
  }
  return CWnd::OnMessage(msg, wParam, lParam);
}
