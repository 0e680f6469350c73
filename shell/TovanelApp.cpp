#include "shell/TovanelApp.h"

#include <commctrl.h>

#include "browser/win/LeftView.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/InstallFolder.h"
#include "shell/ProductStrings.h"
#include "shell/Temp.h"
#include "shell/TovanelDoc.h"

BOOL CTovanelApp::InitInstance() {
  InitProductStrings();
  m_appName = FromW(g_ProductName);

  wchar_t folder[260];
  ReadRegistryString(folder, L"FilePath", g_RegistryKeyName);
  g_InstallFolder = FromW(folder);

  // The splash fades in, stays and fades out inside its invisible host dialog.
  CTemp splashHost;
  splashHost.DoModal();

  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);

  // The one document, created once and never replaced.
  auto* doc = new CTovanelDoc;
  if (!doc->OnNewDocument()) return FALSE;
  CCreateContext context;
  context.m_pCurrentDoc = doc;
  context.m_pNewViewClass = &CLeftView::classCLeftView;

  auto* frame = new CMainFrame;
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, &context)) {
    delete frame;  // a frame whose window was never made still belongs to us
    return FALSE;
  }
  frame->m_pDoc = doc;
  m_pMainWnd = frame;
  frame->InitialUpdateFrame();
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->SetWindowText(g_WindowTitle);
  frame->UpdateWindow();
  return TRUE;
}
