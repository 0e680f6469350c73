// The record worker: a table's records loaded into the list pane while timer 2 animates the bar.
#include "browser/RecordLoading.h"
#include "browser/win/LeftView.h"
#include "browser/win/ListGridSink.h"
#include "framework/win/MessageBox.h"
#include "platform/File64.h"
#include "platform/Pause.h"
#include "reader/MdfRepair.h"
#include "shell/MainFrame.h"
#include "shell/ShellState.h"

namespace {
const UINT kSetRecordTimer = WM_APP + 20;
const UINT kRecordFileFailure = WM_APP + 21;
}  // namespace

unsigned CLeftView::RecordThreadProc(void* view) {
  static_cast<CLeftView*>(view)->ShowTableRecords();
  g_pRecordThread = nullptr;
  return 0;
}

void CLeftView::ShowTableRecords() {
  SendMessage(kSetRecordTimer, 1);
  g_ProgressPos = 0;
  if (g_pProgress) {
    g_pProgress->ShowWindow(SW_SHOW);
    g_pProgress->SetPos(0);
  }

  long failure = 0;
  bool failed = false;
  if (CListCtrl* list = ListControl()) {
    CListGridSink grid(*list);
    CTreeCtrl& tree = GetTreeCtrl();
    try {
      ::ShowTableRecords(grid, tree.GetItemText(tree.GetSelectedItem()));
    } catch (const CFileException& e) {
      // The rows shown so far stay; the load ends the ordinary way and the failure is told afterwards.
      failed = true;
      failure = e.m_lOsError;
      g_TableColumns.RemoveAll();
      g_SelectedTableIndexes.RemoveAll();
    }
  }

  g_InsertionRunning = 0;
  Pause(50);
  SendMessage(kSetRecordTimer, 0);
  if (g_pProgress) g_pProgress->SetPos(100);
  Pause(100);
  if (g_pProgress) g_pProgress->ShowWindow(SW_HIDE);
  g_ProgressPos = 0;
  if (failed) PostMessage(kRecordFileFailure, static_cast<WPARAM>(failure));
}

void CLeftView::ReportFileFailure(long osError) {
  ShowMessageBox(CString::Format("The data file could not be read (system error %ld); what the list shows may be "
                                 "incomplete.",
                                 osError),
                 MB_OK | MB_ICONEXCLAMATION);
}
