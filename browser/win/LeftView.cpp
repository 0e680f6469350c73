// The tree view's window: creation, its timers and the dispatch of left clicks.
#include "browser/win/LeftView.h"

#include "browser/DdlPreview.h"
#include "browser/TreeItemTag.h"
#include "browser/win/ListRowBatch.h"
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
CWorkerThread s_recordWorker;
CWorkerThread s_startupAnalysis;

// A hit test that dispatches: an item, and not in its indent or right of its text.
bool IsDispatchedHit(HTREEITEM item, UINT hitFlags) {
  return item && hitFlags != TVHT_ONITEMINDENT && hitFlags != TVHT_ONITEMRIGHT;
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
  m_rootItem = tree.InsertItem(kProductRootCaption, TVI_ROOT, TVI_FIRST);
  SetTimer(kStartupTimer, kStartupTimerMs);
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
  if (!IsDispatchedHit(item, hitFlags)) return false;
  return OnItemClick(item, hitFlags);
}

HTREEITEM CLeftView::TableClickTarget(POINT point) {
  UINT hitFlags = 0;
  HTREEITEM item = GetTreeCtrl().HitTest(point, &hitFlags);
  if (!IsDispatchedHit(item, hitFlags) || (hitFlags & TVHT_ONITEMSTATEICON)) return nullptr;
  TreeItemKind kind = DecodeTreeItemTag(GetTreeCtrl().GetItemData(item)).kind;
  return ClickActionOf(kind, hitFlags == TVHT_ONITEMBUTTON) == TreeClickAction::kTableRecords ? item : nullptr;
}

bool CLeftView::OnItemClick(HTREEITEM item, UINT hitFlags) {
  CTreeCtrl& tree = GetTreeCtrl();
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

  // The kind that the fill gave the item decides, never its caption: any name can be browsed.
  TreeItemKind kind = DecodeTreeItemTag(tree.GetItemData(item)).kind;
  CListCtrl* list = ListControl();
  switch (ClickActionOf(kind, hitFlags == TVHT_ONITEMBUTTON)) {
    case TreeClickAction::kPicturePane:
      ShowMessagePane();
      break;
    case TreeClickAction::kKeyDefinition:
      if (list) list->DeleteAllItems();
      ShowRightPane(true);
      ShowKeyDefinition(item);
      break;
    case TreeClickAction::kObjectDefinition:
      if (list) list->DeleteAllItems();
      ShowRightPane(true);
      ShowObjectDefinition(item);
      break;
    case TreeClickAction::kTableRecords:
      StartShowTableRecords(item);
      break;
    case TreeClickAction::kNothing:  // a column, or the expand button: the control's own handling only
      break;
  }
  return true;
}

void CLeftView::StartShowTableRecords(HTREEITEM item) {
  ShowRightPane(true);
  CListCtrl* list = ListControl();
  if (list) list->ShowWindow(SW_SHOW);
  if (item == g_LastShownItem || g_pRecordThread) return;  // the list shows what it holds
  HTREEITEM shownBefore = g_LastShownItem;
  g_LastShownItem = item;
  g_InsertionRunning = 1;
  Pause(500);
  // A click on another table that came during the pause is the user's last word: this load gives way,
  // and that click, dispatched next, loads its own table.
  MSG queued;
  if (::PeekMessageW(&queued, m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE)) {
    POINT at = {static_cast<short>(LOWORD(queued.lParam)), static_cast<short>(HIWORD(queued.lParam))};
    HTREEITEM next = TableClickTarget(at);
    if (next && next != item) {
      g_LastShownItem = shownBefore;
      g_InsertionRunning = 0;
      return;
    }
  }
  if (list) list->DeleteAllItems();
  // A worker that has cleared its reference is past its last message: let it finish its return.
  while (s_recordWorker.IsRunning()) ::Sleep(1);
  auto* load = new RecordLoad{this, DecodeTreeItemTag(GetTreeCtrl().GetItemData(item)).objectId};
  if (!s_recordWorker.Start(&CLeftView::RecordThreadProc, load, &g_pRecordThread)) {
    delete load;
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
    StepRecordProgress(::GetTickCount());
    Pause(25);
  }
}

void CLeftView::StepRecordProgress(DWORD tick) {
  // A tick far behind (the bar's first step of a load) counts from now.
  const DWORD now = ::GetTickCount();
  m_lastProgressStep = now - tick > 10 * kRecordTimerMs ? now : tick;
  if (g_ProgressPos == 100) {
    g_ProgressPos = 0;
    return;
  }
  g_ProgressPos = g_ProgressPos + 1;
  if (g_pProgress) g_pProgress->SetPos(g_ProgressPos);
}

void CLeftView::StepDueRecordProgress(void* view) {
  auto* self = static_cast<CLeftView*>(view);
  if (!g_pRecordThread || ::GetTickCount() - self->m_lastProgressStep < kRecordTimerMs) return;
  // As many steps as ticks have passed, so that the bar keeps its pace between batches.
  for (int due = 0; due < 10 && ::GetTickCount() - self->m_lastProgressStep >= kRecordTimerMs; ++due)
    self->StepRecordProgress(self->m_lastProgressStep + kRecordTimerMs);
  // Painted now: inside a batch the thread's loop, which would paint it, does not run.
  if (g_pProgress) g_pProgress->UpdateWindow();
}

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
    case WM_LBUTTONDBLCLK: {
      // A second quick click on a check box is a click like the first; the control's own handling would
      // toggle that one box alone, against the rules and unseen.
      POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      UINT hitFlags = 0;
      HTREEITEM item = GetTreeCtrl().HitTest(point, &hitFlags);
      if (IsDispatchedHit(item, hitFlags) && (hitFlags & TVHT_ONITEMSTATEICON)) {
        OnItemClick(item, hitFlags);
        return 0;
      }
      break;
    }
    case kSetRecordTimerMessage:
      if (wParam) SetTimer(kRecordTimer, kRecordTimerMs);
      else KillTimer(kRecordTimer);
      return 0;
    case kRecordFileFailureMessage:
      ReportFileFailure(static_cast<long>(wParam));
      return 0;
    case kRowBatchMessage:
      // Posted batches that follow each other keep timer 2 from firing (a timer message comes only when
      // nothing else is queued), and one batch can take longer than several ticks to go in: the bar
      // steps while the rows go in and after them, whenever its tick is due, without the timer's pause.
      CBatchedListSink::OnHandOver(wParam, lParam, ListControl(), &CLeftView::StepDueRecordProgress, this);
      StepDueRecordProgress(this);
      return 0;
  }
  return CTreeView::OnMessage(msg, wParam, lParam);
}
