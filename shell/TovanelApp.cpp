#include "shell/TovanelApp.h"

#include <commctrl.h>
#include <ole2.h>

#include "browser/win/LeftView.h"
#include "framework/win/MessageBox.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/Browse.h"
#include "shell/InstallFolder.h"
#include "shell/MainFrame.h"
#include "shell/ProductStrings.h"
#include "shell/ShellState.h"
#include "shell/SingleInstance.h"
#include "shell/Temp.h"

BOOL CTovanelApp::InitInstance() {
  if (AnotherCopyRuns()) return FALSE;  // exit code 0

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

  if (FAILED(::OleInitialize(nullptr))) {
    ShowMessageBox(LoadResourceString(IDS_OLE_INIT_FAILED), MB_OK | MB_ICONSTOP);
    return FALSE;
  }

  m_profileKey = "Local AppWizard-Generated Applications";
  m_recentFileCount = 4;

  m_docTemplate = std::make_unique<CTovanelDocTemplate>(IDR_MAINFRAME, &CLeftView::classCLeftView);
  CMainFrame* frame = m_docTemplate->OpenDocumentFile(CommandLineFileName(::GetCommandLineW()));
  if (!frame) return FALSE;
  m_pMainWnd = frame;

  // The title stays the product's for the whole run: a later start finds the running copy by it.
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->SetWindowText(g_WindowTitle);
  frame->UpdateWindow();

  CBrowse dialog(frame->m_hWnd);
  if (dialog.DoModal() == IDOK) {
    g_StartFromDialog = 1;  // the tree view's timer starts the analysis
  } else {
    g_SaveEnabled = 0;
    g_AnalysisRunning = 0;  // Start may have set it before an open that failed
  }
  return TRUE;
}
