/*
 * Answers colour requests for text drawn over a picture, and has the parent repaint beneath a
 * control whose text changed.
 */
#include "shell/TransparentStatic.h"

LRESULT TransparentCtlColor(HDC dc) {
  ::SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
}

void RepaintParentUnder(HWND control) {
  HWND parent = ::GetParent(control);
  if (!parent) return;
  // GetWindowRect gives screen coordinates, so both corners are mapped into the parent's client
  // area.
  RECT rect;
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  ::InvalidateRect(parent, &rect, TRUE);
  ::UpdateWindow(parent);
}

LRESULT CTransparentStatic::OnReflectedCtlColor(HDC dc) { return TransparentCtlColor(dc); }

LRESULT CTransparentStatic::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETTEXT) {
    // The new text is stored before the parent repaints.
    LRESULT result = Default(msg, wParam, lParam);
    RepaintParentUnder(m_hWnd);
    return result;
  }
  return CStatic::OnMessage(msg, wParam, lParam);
}
