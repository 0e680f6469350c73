// The tree view's window: creation, its timers and the dispatch of left clicks.
#include "browser/win/LeftView.h"

#include "browser/DdlPreview.h"
#include "browser/win/TovanelView.h"
#include "framework/win/WinText.h"
#include "platform/Pause.h"
#include "reader/MdfRepair.h"
#include "shell/MainFrame.h"
#include "shell/ShellState.h"
#include "shell/TovanelDoc.h"

const CRuntimeClass CLeftView::classCLeftView = MakeRuntimeClass<CLeftView>(L"CLeftView");

CList<_TableHandle> g_TableHandles;
HTREEITEM g_LastShownItem = nullptr;

namespace {
const wchar_t kProductRoot[] = L"Velrano for Sql Server";

CWorkerThread s_recordWorker;
CWorkerThread s_startupAnalysis;

bool BeginsWithAny(const CString& caption, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (CaptionBeginsWith(caption, w)) return true;
  return false;
}
}  // namespace

int CLeftView::OnCreate(CREATESTRUCTW* cs) {
  if (Default(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) return -1;
  if (auto* doc = dynamic_cast<CTovanelDoc*>(GetDocument())) doc->m_pLeftView = this;
  return 0;
}

void CLeftView::OnInitialUpdate() {
  CTreeView::OnInitialUpdate();
  CTreeCtrl& tree = GetTreeCtrl();
  tree.ModifyStyle(0, TVS_HASLINES | TVS_LINESATROOT);
  m_rootItem = tree.InsertItem(kProductRoot, TVI_ROOT, TVI_FIRST);
  SetTimer(kStartupTimer, 1000);
}

CListCtrl* CLeftView::ListControl() {
  auto* doc = dynamic_cast<CTovanelDoc*>(GetDocument());
  if (!doc || !doc->m_pListView) return nullptr;
  return &doc->m_pListView->m_list;
}

void CLeftView::ShowRightPane(bool list) {
  auto* frame = dynamic_cast<CMainFrame*>(FromHandlePermanent(::GetAncestor(m_hWnd, GA_ROOT)));
  if (frame) frame->m_splitter.ShowView(list ? frame->m_listViewId : frame->m_messageViewId);
}

void CLeftView::ShowMessagePane() {
  if (CListCtrl* list = ListControl()) list->ShowWindow(SW_HIDE);
  ShowRightPane(false);
}

bool CLeftView::OnLButtonDown(UINT, POINT point) {
  UINT hitFlags = 0;
  HTREEITEM item = GetTreeCtrl().HitTest(point, &hitFlags);
  // Below the last item, in the indent or right of the text: nothing at all, not even the selection.
  if (!item || hitFlags == TVHT_ONITEMINDENT || hitFlags == TVHT_ONITEMRIGHT) return false;
  return OnItemClick(item, hitFlags);
}

bool CLeftView::OnItemClick(HTREEITEM item, UINT hitFlags) {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM parent = tree.GetParentItem(item);
  CString caption = tree.GetItemText(item);
  CString parentCaption = parent ? tree.GetItemText(parent) : CString();
  bool loading = g_pRecordThread != nullptr;
  if (!loading) {
    tree.SelectItem(item);
    tree.SelectDropTarget(item);
  }
  if (hitFlags & TVHT_ONITEMSTATEICON) {
    // The control never toggles a check box itself: the states change only by the rules.
    if (!m_filling) OnCheckBoxClick(item);
    return false;
  }
  if (loading) return true;

  CListCtrl* list = ListControl();
  if (BeginsWithAny(caption, {"Columns", "Primary", "Foreign", "Unique", "Constraints", "Indexes"}) ||
      CaptionBeginsWith(caption, "Velrano for Sql Server")) {
    ShowMessagePane();
  } else if (BeginsWithAny(parentCaption, {"Primary", "Foreign", "Unique", "Constraints", "Indexes"})) {
    if (list) list->DeleteAllItems();
    ShowRightPane(true);
    ShowKeyDefinition(item);
  } else if (parent && (parent == m_proceduresItem || parent == m_functionsItem || parent == m_triggersItem ||
                        parent == m_viewsItem)) {
    if (list) list->DeleteAllItems();
    ShowRightPane(true);
    ShowObjectDefinition(item);
  } else if (item == m_proceduresItem || item == m_functionsItem || item == m_triggersItem || item == m_viewsItem ||
             item == m_tablesItem || item == m_programmabilityItem || item == m_rootItem) {
    ShowMessagePane();
  } else if (hitFlags == TVHT_ONITEMBUTTON) {
    // The expand button: the control expands or collapses, nothing is shown.
  } else if (parent && parent == m_tablesItem) {
    StartShowTableRecords(item);
  }
  return true;
}

void CLeftView::StartShowTableRecords(HTREEITEM item) {
  ShowRightPane(true);
  CListCtrl* list = ListControl();
  if (list) list->ShowWindow(SW_SHOW);
  if (item == g_LastShownItem || g_pRecordThread) return;  // the list shows what it holds
  g_LastShownItem = item;
  g_InsertionRunning = 1;
  Pause(500);
  if (list) list->DeleteAllItems();
  // A worker that has cleared its reference is past its last message: let it finish its return.
  while (s_recordWorker.IsRunning()) ::Sleep(1);
  if (!s_recordWorker.Start(&CLeftView::RecordThreadProc, this, &g_pRecordThread)) {
    g_InsertionRunning = 0;
    g_LastShownItem = nullptr;
  }
}

void CLeftView::OnTimer(UINT_PTR id) {
  if (id == kStartupTimer) {
    if (g_StartFromDialog != 1) return;
    KillTimer(kStartupTimer);
    s_startupAnalysis.Start(&CLeftView::AnalysisThreadProc, GetDocument(), &g_pViewAnalysisThread);
  } else if (id == kRecordTimer) {
    if (!g_pRecordThread) {
      KillTimer(kRecordTimer);  // the worker was ended before it could stop its timer
      return;
    }
    if (g_ProgressPos == 100) {
      g_ProgressPos = 0;
      return;
    }
    g_ProgressPos = g_ProgressPos + 1;
    if (g_pProgress) g_pProgress->SetPos(g_ProgressPos);
    Pause(25);
  }
}

namespace {
// Sent by the record worker: start (wParam 1) or stop (0) timer 2. A worker may not set the timer of a
// window of another thread.
const UINT kSetRecordTimer = WM_APP + 20;
// Posted by the record worker when the data file failed: wParam is the system error code.
const UINT kRecordFileFailure = WM_APP + 21;
}  // namespace

LRESULT CLeftView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
    case WM_TIMER:
      OnTimer(wParam);
      break;  // then the default handling
    case WM_LBUTTONDOWN: {
      POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (!OnLButtonDown(static_cast<UINT>(wParam), point)) return 0;
      break;  // the control's own handling: focus, selection, expanding
    }
    case kSetRecordTimer:
      if (wParam) SetTimer(kRecordTimer, 50);
      else KillTimer(kRecordTimer);
      return 0;
    case kRecordFileFailure:
      ReportFileFailure(static_cast<long>(wParam));
      return 0;
  }
  return CTreeView::OnMessage(msg, wParam, lParam);
}
