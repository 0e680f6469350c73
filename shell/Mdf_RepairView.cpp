#include "shell/Mdf_RepairView.h"

#include "framework/win/MessageBox.h"
#include "framework/win/ProgressCtrl.h"
#include "platform/Pause.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/TovanelDoc.h"

namespace {
// Asks the view's own thread to start (wParam 1) or stop (0) timer 1: a worker may not set the timer
// of a window of another thread.
const UINT kSetProgressTimer = WM_APP + 1;
const UINT_PTR kProgressTimer = 1;
}  // namespace

const CRuntimeClass CMdf_RepairView::classCMdf_RepairView = MakeRuntimeClass<CMdf_RepairView>(L"CMdf_RepairView");

CMdf_RepairView::CMdf_RepairView() : CFormView(IDD_MDF_REPAIR_FORM) {}

int CMdf_RepairView::OnCreate(CREATESTRUCTW* cs) {
  if (Default(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) return -1;
  if (auto* doc = dynamic_cast<CTovanelDoc*>(GetDocument())) doc->m_pMdfView = this;
  return 0;
}

void CMdf_RepairView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  SetTimer(kProgressTimer, 1000);
}

void CMdf_RepairView::OnTimer(UINT_PTR id) {
  if (id != kProgressTimer || g_AnalysisDone == 1) return;
  if (g_ProgressPos == 100) g_ProgressPos = 0;
  if (g_ProgressAnimate) {
    g_ProgressPos = g_ProgressPos + 1;
    if (g_pProgress) g_pProgress->SetPos(g_ProgressPos);
    Pause(25);
  }
}

LRESULT CMdf_RepairView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
    case WM_TIMER:
      OnTimer(wParam);
      break;  // then the default handling
    case kSetProgressTimer:
      if (wParam) SetTimer(kProgressTimer, 1000);
      else KillTimer(kProgressTimer);
      return 0;
  }
  return CFormView::OnMessage(msg, wParam, lParam);
}

void CMdf_RepairView::ShowProgress(bool show) {
  if (g_pProgress) g_pProgress->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMdf_RepairView::SetProgressPos(int pos) {
  if (g_pProgress) g_pProgress->SetPos(pos);
}

void CMdf_RepairView::StartProgressTimer() { SendMessage(kSetProgressTimer, 1); }
void CMdf_RepairView::StopProgressTimer() { SendMessage(kSetProgressTimer, 0); }

// Called on the analysis worker: the box opens on the user-interface thread, as the other workers'
// messages do, so that it owns the focus and the command states behind it follow.
void CMdf_RepairView::ShowMessage(const CString& text) {
  if (CMainFrame::PostWorkerMessage(::GetAncestor(m_hWnd, GA_ROOT), text)) return;
  ShowMessageBox(text, MB_OK | MB_ICONINFORMATION);  // a view outside a main frame (tests)
}
