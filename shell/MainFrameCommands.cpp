// The main frame's commands: Open, Stop, Save, Help, About and Exit, and the one-shot timer that starts
// the analysis worker one second after Open.
#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "browser/RecordLoading.h"
#include "browser/win/LeftView.h"
#include "browser/win/TovanelView.h"
#include "export/KeyWorkLists.h"
#include "export/SaveFailures.h"
#include "export/SaveSelection.h"
#include "export/win/FileSaving.h"
#include "framework/win/MessageBox.h"
#include "platform/File64.h"
#include "platform/Pause.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/Browse.h"
#include "shell/InstallFolder.h"
#include "shell/MainFrame.h"
#include "shell/Mdf_RepairView.h"
#include "shell/ProductStrings.h"
#include "shell/ShellState.h"
#include "shell/TovanelDoc.h"
#include "shell/ViewCalls.h"
#include "shell/VlSqlAboutUs.h"

namespace {
const UINT_PTR kStartTimer = 1;
const UINT_PTR kTreeProgressTimer = CLeftView::kRecordTimer;  // the tree view's bar timer while records load
const UINT kTreeProgressMs = CLeftView::kRecordTimerMs;
const UINT_PTR kReaderProgressTimer = 1;

const wchar_t kAnalysisStatus[] = L"Analysis is in progress, please wait.....";

// Every process-wide list the program fills for one file: the catalogue, the reader's page lists, the
// work lists of record loading and of the scripts, the tree's registered items and the checked objects.
void EmptyAllLists() {
  ClearCatalogueLists();
  ClearReaderWorkLists();
  g_TableColumns.RemoveAll();
  g_RowColumns.RemoveAll();
  g_SelectedTableIndexes.RemoveAll();
  g_WorkIndexes.RemoveAll();
  g_TablePages.RemoveAll();
  g_WorkIndexKeys.RemoveAll();
  g_ParentColumns.RemoveAll();
  g_ReferencedColumns.RemoveAll();
  ForgetTreeItems();
  g_CheckedObjects.RemoveAll();
}

void CloseDatabaseFile() {
  try {
    g_MdfFile.Close();
  } catch (const CFileException& e) {
    // The handle is given up all the same; tell the user what the system said.
    ShowMessageBox(CString::Format("The data file could not be closed (system error %ld).", e.m_lOsError),
                   MB_OK | MB_ICONINFORMATION);
  }
}

// Sets a flag for as long as a question is open, so that a command given meanwhile is ignored.
class AskingScope {
 public:
  explicit AskingScope(bool& flag) : m_flag(flag) { m_flag = true; }
  ~AskingScope() { m_flag = false; }
  AskingScope(const AskingScope&) = delete;
  AskingScope& operator=(const AskingScope&) = delete;

 private:
  bool& m_flag;
};
}  // namespace

CTovanelDoc* CMainFrame::ActiveDoc() {
  if (auto* doc = dynamic_cast<CTovanelDoc*>(GetActiveDocument())) m_pDoc = doc;
  return m_pDoc;
}

CWorkerThread* CMainFrame::RunningAnalysisWorker() {
  if (CWorkerThread* worker = g_pAnalysisThread) return worker;
  return g_pViewAnalysisThread;
}

void CMainFrame::EmptyTreeAndList() {
  CTovanelDoc* doc = ActiveDoc();
  if (!doc) return;
  if (doc->m_pLeftView) doc->m_pLeftView->GetTreeCtrl().DeleteAllItems();
  if (doc->m_pListView) {
    CListCtrl& list = doc->m_pListView->m_list;
    for (int columns = list.GetColumnCount(); columns > 0; --columns) list.DeleteColumn(0);
    list.DeleteAllItems();
  }
}

bool CMainFrame::OnCommand(UINT id) {
  if (m_asking) return true;  // a question of another command is open
  switch (id) {
    case ID_FILE_OPEN: OnFileOpen(); return true;
    case ID_FILE_STOP:
    case ID_TOOL_STOP: OnStop(); return true;
    case ID_FILE_SAVE_DATA:
    case ID_TOOL_SAVE: OnSave(); return true;
    case ID_TOOL_ABOUT:
    case ID_APP_ABOUT: OnAppAbout(); return true;
    case ID_TOOL_EXIT: OnClose(); return true;
    case ID_TOOL_HELP:
    case ID_HELP_F1: OnHelp(); return true;
  }
  return false;
}

void CMainFrame::OnFileOpen() {
  CBrowse dialog(m_hWnd);
  if (dialog.DoModal() != IDOK) {
    g_AnalysisRunning = 0;
    // A tree never outlives its file: should the file have been closed meanwhile, the tree goes too.
    if (!g_MdfFile.IsOpen() && g_TableHandles.GetCount() > 0) {
      g_SaveEnabled = 0;
      EmptyTreeAndList();
      m_splitter.ShowView(m_messageViewId);
      EmptyAllLists();
    }
    return;
  }
  g_ProgressPos = 0;
  g_DbName = CString();
  SetTimer(kStartTimer, 1000);
  CTovanelDoc* doc = ActiveDoc();
  g_SaveEnabled = 0;
  g_AnalysisDone = 0;
  EmptyTreeAndList();
  if (doc && doc->m_pListView) doc->m_pListView->m_list.ShowWindow(SW_HIDE);
  m_splitter.ShowView(m_messageViewId);
  EmptyAllLists();  // also forgets the item the list showed
  g_StartAnalysisPending = 1;
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id != kStartTimer || g_StartAnalysisPending != 1) return;
  g_StartAnalysisPending = 0;
  KillTimer(kStartTimer);
  m_analysisWorker.Start(&CMainFrame::AnalysisThreadProc, m_pDoc, &g_pAnalysisThread);
}

void CMainFrame::OnStop() {
  ActiveDoc();
  if (g_AnalysisRunning) StopAnalysis();
  else if (g_InsertionRunning) StopRecordLoad();
}

void CMainFrame::StopAnalysis() {
  AskingScope asking(m_asking);
  CTovanelDoc* doc = ActiveDoc();
  if (doc && doc->m_pMdfView) doc->m_pMdfView->KillTimer(kReaderProgressTimer);
  m_statusBar.SetPaneText(0, kAnalysisStatus);

  CWorkerThread* worker = RunningAnalysisWorker();
  if (worker) worker->Hold();
  if (!g_AnalysisRunning) {  // the reader finished meanwhile: its worker goes on to fill the tree
    if (worker) worker->Release();
    return;
  }
  int answer = ShowMessageBox("Analysis is in Progress, do you want to abort ?",
                              MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL);
  if (answer != IDYES) {
    if (worker) worker->Release();
    if (doc && doc->m_pMdfView) doc->m_pMdfView->SetTimer(kReaderProgressTimer, 1000);
    return;
  }
  g_ProgressPos = 0;
  // The worker is ended first: it waits at a safe point, and nothing it uses may change under it.
  worker = RunningAnalysisWorker();
  if (worker) worker->EndAndWait();
  EmptyTreeAndList();
  EmptyAllLists();
  // A start still pending (the second between the dialog's Start and the worker) is cancelled too, so
  // that the abort leaves no file open and no analysis to come.
  bool pending = g_StartAnalysisPending || g_StartFromDialog;
  g_StartAnalysisPending = 0;
  g_StartFromDialog = 0;
  KillTimer(kStartTimer);
  if (worker || pending) {
    g_MdfPath = CString();
    g_AnalysisDone = 1;
    g_ProgressAnimate = 0;
    g_AnalysisRunning = 0;
    if (g_pProgress) g_pProgress->ShowWindow(SW_HIDE);
    CloseDatabaseFile();
  }
}

void CMainFrame::StopRecordLoad() {
  AskingScope asking(m_asking);
  CTovanelDoc* doc = ActiveDoc();
  CLeftView* tree = doc ? doc->m_pLeftView : nullptr;
  if (tree) tree->KillTimer(kTreeProgressTimer);
  CWorkerThread* worker = g_pRecordThread;
  if (!worker) return;
  worker->Hold();
  if (!g_InsertionRunning) {  // the load ended meanwhile: nothing left to abort
    worker->Release();
    return;
  }
  int answer = ShowMessageBox("Data insertion is in Progress, do you want to abort ?",
                              MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL);
  if (answer != IDYES) {
    worker->Release();
    if (tree) tree->SetTimer(kTreeProgressTimer, kTreeProgressMs);
    Pause(1000);
    return;
  }
  g_ProgressPos = 0;
  if (tree) tree->KillTimer(kTreeProgressTimer);
  if (g_pProgress) g_pProgress->SetPos(100);
  Pause(100);
  if (g_pProgress) g_pProgress->ShowWindow(SW_HIDE);
  g_InsertionRunning = 0;
  Pause(50);
  if (CWorkerThread* running = g_pRecordThread) running->EndAndWait();
  Pause(1000);
  g_pRecordThread = nullptr;
}

void CMainFrame::OnSave() {
  CWorkerThread* analysis = RunningAnalysisWorker();
  if (g_pRecordThread || (analysis && analysis->IsRunning())) {
    ShowMessageBox("Cannot save. First stop the process and then save.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  CTovanelDoc* doc = ActiveDoc();
  if (!doc || !doc->m_pLeftView) return;
  doc->m_pLeftView->ChooseSavingPath();
  if (g_SavePathChosen != 1) return;

  // The marker in the output folder tells that a saving is under way; nothing is written to it.
  CString markerPath = g_SavePath + "tempBRV.dat";
  HANDLE marker = ::CreateFileW(W(markerPath), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  RunSavingDialog(m_hWnd);
  if (marker != INVALID_HANDLE_VALUE) {
    ::CloseHandle(marker);
    ::SetFileAttributesW(W(markerPath), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(W(markerPath));
  }
  if (g_SaveFinished) {
    // A saving that lost files is not reported as a success.
    ShowMessageBox(SavingOutcomeMessage(), MB_OK | MB_ICONINFORMATION);
    g_SaveFinished = 0;
  } else {
    ShowMessageBox("Saving Aborted by user.", MB_OK | MB_ICONINFORMATION);
  }
  g_SavePathChosen = 0;
  g_SavePath = CString();
}

void CMainFrame::OnHelp() {
  if (::FindWindowW(nullptr, L"Velrano for Sql Server")) return;  // the help viewer shows already
  wchar_t folder[260];
  ReadRegistryString(folder, L"FilePath", g_RegistryKeyName);

  // The viewer may live in the installation folder: that folder joins this process's search path.
  std::vector<wchar_t> path(2048, L'\0');
  DWORD length = ::GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size()));
  if (length > 0 && length < path.size()) {
    std::wstring extended = std::wstring(path.data()) + L";" + folder + L";";
    if (extended.size() + 1 <= 2048) ::SetEnvironmentVariableW(L"PATH", extended.c_str());
  }

  auto open = [this](const wchar_t* file, const wchar_t* parameters) {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;  // a missing help file is not reported
    info.hwnd = m_hWnd;
    info.lpVerb = L"open";
    info.lpFile = file;
    info.lpParameters = parameters;
    info.nShow = SW_SHOWNORMAL;
    ::ShellExecuteExW(&info);
    return reinterpret_cast<INT_PTR>(info.hInstApp) > 32;
  };
  const wchar_t kHelpFile[] = L"Velrano for Sql Server.chm";
  if (open(kHelpFile, nullptr)) return;
  std::wstring fullPath = std::wstring(folder) + L"\\" + kHelpFile;
  if (fullPath.size() > 259) return;
  if (open(fullPath.c_str(), nullptr)) return;
  wchar_t windows[256] = L"";
  UINT windowsLength = ::GetWindowsDirectoryW(windows, 256);
  if (windowsLength == 0 || windowsLength >= 256) return;
  std::wstring viewer = std::wstring(windows) + L"\\hh.exe";
  open(viewer.c_str(), fullPath.c_str());
}

void CMainFrame::OnAppAbout() {
  CVlSqlAboutUs about(m_hWnd);
  about.DoModal();
}

void CMainFrame::OnClose() {
  // A question of another command is open, or a modal dialog (the frame is disabled under it): the
  // window cannot go while they still use it.
  if (m_asking || !::IsWindowEnabled(m_hWnd)) return;
  AskingScope asking(m_asking);
  CWorkerThread* analysis = RunningAnalysisWorker();
  if (g_AnalysisRunning || (analysis && analysis->IsRunning())) {
    int answer = ShowMessageBox("Analysis is in Progress, do you want to abort? ", MB_YESNO | MB_ICONINFORMATION);
    if (answer != IDYES) return;
    m_statusBar.SetPaneText(0, L"");
    CTovanelDoc* doc = ActiveDoc();
    if (doc && doc->m_pMdfView) doc->m_pMdfView->KillTimer(kReaderProgressTimer);
    if (CWorkerThread* worker = RunningAnalysisWorker()) worker->EndAndWait();
    // A start still pending is cancelled with the analysis; the file stays open until the next Open.
    g_StartAnalysisPending = 0;
    g_StartFromDialog = 0;
    KillTimer(kStartTimer);
    g_AnalysisDone = 1;
    g_ProgressAnimate = 0;
    g_AnalysisRunning = 0;
    if (g_pProgress) g_pProgress->ShowWindow(SW_HIDE);
    g_MdfPath = CString();
    EmptyTreeAndList();
    ShowMessageBox("Current Process Aborted By User.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (ShowMessageBox(" Do you want to exit.", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // No worker outlives the window: each ends at its next safe point.
  for (CWorkerThread* worker : {static_cast<CWorkerThread*>(g_pRecordThread),
                                static_cast<CWorkerThread*>(g_pAnalysisThread),
                                static_cast<CWorkerThread*>(g_pViewAnalysisThread),
                                static_cast<CWorkerThread*>(g_pSavingThread)})
    if (worker) worker->EndAndWait();
  DestroyWindow();
}
