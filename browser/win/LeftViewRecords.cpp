// The record worker: a table's records loaded into the list pane while timer 2 animates the bar.
#include "browser/RecordLoading.h"
#include "browser/win/LeftView.h"
#include "browser/win/ListRowBatch.h"
#include "framework/WorkerControl.h"
#include "framework/win/MessageBox.h"
#include "platform/File64.h"
#include "platform/Pause.h"
#include "reader/MdfRepair.h"
#include "shell/MainFrame.h"
#include "shell/ShellState.h"


namespace {
void FlushBeforeHold(void* sink) { static_cast<CBatchedListSink*>(sink)->Flush(); }

// Sets the calling worker's hold hook for the life of the scope (none on a thread that is no worker).
class HoldHookScope {
 public:
  explicit HoldHookScope(CBatchedListSink& sink) : m_control(CurrentWorkerControl()) {
    if (m_control) m_control->SetHoldHook(&FlushBeforeHold, &sink);
  }
  ~HoldHookScope() {
    if (m_control) m_control->SetHoldHook(nullptr, nullptr);
  }

 private:
  CWorkerControl* m_control;
};
}  // namespace

unsigned CLeftView::RecordThreadProc(void* param) {
  auto* load = static_cast<RecordLoad*>(param);
  CLeftView* view = load->view;
  int64_t tableId = load->tableId;
  delete load;
  view->ShowTableRecords(tableId);
  g_pRecordThread = nullptr;
  return 0;
}

void CLeftView::ShowTableRecords(int64_t tableId) {
  SendMessage(kSetRecordTimerMessage, 1);
  g_ProgressPos = 0;
  if (g_pProgress) {
    g_pProgress->ShowWindow(SW_SHOW);
    g_pProgress->SetPos(0);
  }

  long failure = 0;
  bool failed = false;
  if (ListControl()) {
    CBatchedListSink grid(m_hWnd, kRowBatchMessage);
    HoldHookScope flushBeforeHold(grid);
    try {
      ::ShowTableRecords(grid, tableId);
    } catch (const CFileException& e) {
      // The rows shown so far stay; the load ends the ordinary way and the failure is told afterwards.
      failed = true;
      failure = e.m_lOsError;
      g_TableColumns.RemoveAll();
      g_SelectedTableIndexes.RemoveAll();
    }
    grid.Flush();
  }

  g_InsertionRunning = 0;
  Pause(50);
  SendMessage(kSetRecordTimerMessage, 0);
  if (g_pProgress) g_pProgress->SetPos(100);
  Pause(100);
  if (g_pProgress) g_pProgress->ShowWindow(SW_HIDE);
  g_ProgressPos = 0;
  if (failed) PostMessage(kRecordFileFailureMessage, static_cast<WPARAM>(failure));
}

void CLeftView::ReportFileFailure(long osError) {
  ShowMessageBox(CString::Format("The data file could not be read (system error %ld); what the list shows may be "
                                 "incomplete.",
                                 osError),
                 MB_OK | MB_ICONEXCLAMATION);
}
