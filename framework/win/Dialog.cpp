/*
 * Runs a modal dialog around one object: DoModal attaches it to the window being created,
 * WM_INITDIALOG binds its controls, and OK or Cancel reach virtual handlers that by default end
 * the dialog.
 */
#include "framework/win/Dialog.h"

INT_PTR CALLBACK DefaultDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

bool BindControl(HWND parent, int id, CWnd& control) {
  // A repeated exchange meets wrappers already bound; the answer is then true only if this one
  // holds the control of this very id.
  if (control.m_hWnd) return control.m_hWnd == ::GetDlgItem(parent, id);
  return control.SubclassDlgItem(static_cast<UINT>(id), parent);
}

INT_PTR CDialog::DoModal() {
  BeginAttach(this);
  INT_PTR result = ::DialogBoxParamW(AppInstance(), MAKEINTRESOURCEW(m_templateId), m_parent,
                                     &DefaultDialogProc, 0);
  EndAttach();
  return result;
}

BOOL CDialog::OnInitDialog() {
  DoDataExchange();
  return TRUE;
}

LRESULT CDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        if (LOWORD(wParam) == IDOK) { OnOK(); return 0; }
        if (LOWORD(wParam) == IDCANCEL) { OnCancel(); return 0; }
      }
      break;
  }
  return CWnd::OnMessage(msg, wParam, lParam);
}
