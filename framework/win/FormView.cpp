#include "framework/win/FormView.h"

#include "framework/win/Dialog.h"

bool CFormView::CreateViewWindow(HWND parent, UINT id, const RECT& rect) {
  BeginAttach(this);
  HWND hWnd = ::CreateDialogParamW(AppInstance(), MAKEINTRESOURCEW(m_templateId), parent,
                                   &DefaultDialogProc, 0);
  EndAttach();
  if (!hWnd) return false;
  // The template says "child"; the place and the pane's control id are the holder's.
  SetDlgCtrlID(static_cast<int>(id));
  MoveWindow(rect, FALSE);
  ShowWindow(SW_SHOW);
  return true;
}
