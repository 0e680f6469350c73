#include "shell/MainFrame.h"

#include <memory>

#include "browser/win/LeftView.h"
#include "browser/win/TovanelView.h"
#include "framework/win/MessageBox.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/AboutUs.h"
#include "shell/MessageDisplay.h"
#include "shell/Mdf_RepairView.h"
#include "shell/ShellState.h"
#include "shell/TovanelDoc.h"

CProgressCtrl* g_pProgress = nullptr;

namespace {
// The status-bar panes: the message pane, the lock keys, and two blank panes whose strings set their widths.
const UINT_PTR kBusyTimer = 3;
// lParam: a CString* made by PostWorkerMessage, deleted here.
const UINT kWorkerMessage = WM_APP + 2;
const UINT kIndicators[] = {0, kIndicatorCaps, kIndicatorNum, kIndicatorScroll, ID_INDICATOR_SPACER,
                            ID_INDICATOR_STATUS};
}  // namespace

int CMainFrame::OnCreate(CREATESTRUCTW* cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;

  if (!m_toolBar.CreateEx(m_hWnd, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS,
                          WS_CHILD | WS_VISIBLE | CCS_TOP | CCS_NODIVIDER, kToolBarId) ||
      !m_toolBar.LoadToolBar(IDR_TOOLBAR))
    return -1;

  if (!m_statusBar.Create(m_hWnd, WS_CHILD | WS_VISIBLE, kStatusBarId) ||
      !m_statusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0])))
    return -1;

  // The toolbar may dock on any side and the frame accepts every side; it starts at the top.
  m_toolBar.EnableDocking(kDockAny);
  EnableDocking(kDockAny);
  DockControlBar(m_toolBar, DockSide::kTop);

  // The bar lives in the status bar (not the frame), over the message pane from x 200 to 500.
  RECT place = {200, 0, 500, 17};
  if (!m_progress.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, place, m_statusBar.m_hWnd, 1)) return -1;
  m_progress.SetRange(0, 100);
  m_progress.SetPos(0);
  g_pProgress = &m_progress;
  m_progress.ShowWindow(SW_HIDE);
  return 0;
}

BOOL CMainFrame::OnCreateClient(CREATESTRUCTW*, CCreateContext* context) {
  if (!m_splitter.CreateStatic(m_hWnd, 1, 2, WS_CHILD | WS_VISIBLE, kFirstPaneId)) return FALSE;
  if (!m_splitter.CreateView(0, 0, &CLeftView::classCLeftView, SIZE{210, 100}, context)) {
    m_splitter.DestroyWindow();
    return FALSE;
  }
  SetActiveView(dynamic_cast<CView*>(m_splitter.GetPane(0, 0)));
  m_listViewId = m_splitter.AddView(&CTovanelView::classCTovanelView, context);
  m_messageViewId = m_splitter.AddView(&MessageDisplay::classMessageDisplay, context);
  m_aboutViewId = m_splitter.AddView(&CAboutUs::classCAboutUs, context);
  m_readerViewId = m_splitter.AddView(&CMdf_RepairView::classCMdf_RepairView, context);
  m_splitter.ShowView(m_messageViewId);
  return TRUE;
}

bool CMainFrame::PostWorkerMessage(HWND frame, const CString& text) {
  if (!dynamic_cast<CMainFrame*>(FromHandlePermanent(frame))) return false;
  auto* copy = new CString(text);
  if (::PostMessageW(frame, kWorkerMessage, 0, reinterpret_cast<LPARAM>(copy))) return true;
  delete copy;
  return false;
}

LRESULT CMainFrame::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
  if (msg == kWorkerMessage) {
    std::unique_ptr<CString> text(reinterpret_cast<CString*>(lParam));
    ShowMessageBox(*text, MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  if (msg == WM_TIMER) OnTimer(wParam);  // then the default handling
  // A modal dialog or message box of this window is idle: the command states follow all the same.
  if (msg == WM_ENTERIDLE) UpdateCommandStates();
  if (msg == WM_DESTROY) g_pProgress = nullptr;
  return CFrameWnd::OnMessage(msg, wParam, lParam);
}

// Command states and the status text, refreshed whenever the message loop is idle.
void CMainFrame::OnUpdateCommand(CCmdUI& ui) {
  switch (ui.m_nID) {
    case ID_FILE_OPEN: OnUpdateFileOpen(ui); return;
    case ID_FILE_STOP:
    case ID_TOOL_STOP: OnUpdateStop(ui); return;
    case ID_FILE_SAVE_DATA:
    case ID_TOOL_SAVE: OnUpdateSave(ui); return;
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS: OnUpdateDisabledFileCmds(ui); return;
    case ID_INDICATOR_STATUS: OnUpdateStatusPane(ui); return;
  }
  CFrameWnd::OnUpdateCommand(ui);
}

void CMainFrame::OnUpdateFileOpen(CCmdUI& ui) {
  // An analysis counts as running until its worker has ended (the tree is filled then).
  bool analysisWorker = (g_pAnalysisThread && g_pAnalysisThread->IsRunning()) ||
                        (g_pViewAnalysisThread && g_pViewAnalysisThread->IsRunning());
  ui.Enable(!g_AnalysisRunning && !g_InsertionRunning && !analysisWorker);
}

void CMainFrame::OnUpdateStop(CCmdUI& ui) { ui.Enable(g_AnalysisRunning || g_InsertionRunning); }

void CMainFrame::OnUpdateSave(CCmdUI& ui) { ui.Enable(g_SaveEnabled != 0); }

void CMainFrame::OnUpdateStatusPane(CCmdUI& ui) {
  ui.Enable(TRUE);
  // While a worker runs nothing else may reach this thread's queue; a ticking timer keeps the states
  // and this text following the work, also when it ends.
  bool busy = g_AnalysisRunning || g_InsertionRunning || g_pAnalysisThread || g_pViewAnalysisThread || g_pRecordThread;
  if (busy != m_busyTimerOn) {
    if (busy) SetTimer(kBusyTimer, 250);
    else KillTimer(kBusyTimer);
    m_busyTimerOn = busy;
  }
  const wchar_t* text = g_AnalysisRunning    ? L"Analysis is in progress, please wait....."
                        : g_InsertionRunning ? L"Insertion is in progress, please wait....."
                                             : L"";
  // A command's prompt (the mouse on a button, a menu item selected) stays until the mouse leaves.
  if (!IsShowingPrompt() && m_statusBar.GetPaneText(0) != FromW(text)) m_statusBar.SetPaneText(0, text);
}
