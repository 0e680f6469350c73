#include "shell/Temp.h"

#include "platform/Pause.h"
#include "shell/InstallFolder.h"
#include "shell/SplashScreenEx.h"

BOOL CTemp::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowSplash();
  return TRUE;
}

void CTemp::ShowSplash() {
  auto* splash = new CSplashScreenEx;
  if (splash->Create(m_hWnd)) {
    const CString path = g_InstallFolder + u"\\Flash.bmp";
    splash->SetBitmap(W(path));  // a missing picture leaves the splash 0 x 0; the waits stay the same
    splash->Show();
    Pause(1500);  // the splash's own timer cannot fire meanwhile
    splash->Hide();  // destroys the window; the object deletes itself
  } else {
    delete splash;  // never had a window, so nothing else deletes it
    Pause(1500);
  }
  EndDialog(IDOK);
}

LRESULT CTemp::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    // The host is never to be seen.
    ShowWindow(SW_HIDE);
    PAINTSTRUCT paint;
    ::BeginPaint(m_hWnd, &paint);
    ::EndPaint(m_hWnd, &paint);
    return 0;
  }
  return CDialog::OnMessage(msg, wParam, lParam);
}
