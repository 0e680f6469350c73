/*
 * Shows a Windows message box with a fallback owner and caption, and still works when there is no
 * application object or main window.
 */
#include "framework/win/MessageBox.h"

#include "framework/win/WinApp.h"
#include "framework/win/Wnd.h"

int ShowMessageBox(const CString& text, const CString& caption, UINT type) {
  HWND owner = ::GetActiveWindow();
  if (!owner && TheApp() && TheApp()->m_pMainWnd) owner = TheApp()->m_pMainWnd->m_hWnd;
  return ::MessageBoxW(owner, W(text), W(caption), type);
}

int ShowMessageBox(const CString& text, UINT type) {
  return ShowMessageBox(text, TheApp() ? TheApp()->m_appName : CString(), type);
}
