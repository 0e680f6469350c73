#include "export/win/FileSaving.h"

#include <atomic>

#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingControl.h"
#include "export/SavingWriter.h"
#include "export/win/SavingDialogSink.h"
#include "framework/win/DialogFit.h"
#include "platform/File64.h"
#include "res/resource.h"
#include "shell/ProductStrings.h"
#include "shell/ShellState.h"
#include "shell/SkinReflection.h"

std::atomic<int> g_SavePaused = 0;
std::atomic<int> g_SaveFinished = 0;

const CRuntimeClass CFileSaving::classCFileSaving = {L"CFileSaving", nullptr};

namespace {
const UINT_PTR kCloseTimer = 1;

// The writers' safe points are the worker thread's: a hold waits there, an end is told to the writers
// as "end here" so that the saving unwinds through its own way out.
class WorkerSavingControl : public ISavingControl {
 public:
  bool SafePoint() override {
    try {
      WorkerSafePoint();
      return true;
    } catch (const CWorkerEnded&) {
      return false;
    }
  }
  bool MayStop() const override {
    const CWorkerControl* control = CurrentWorkerControl();
    return control && control->IsRequested();
  }
};

// The dialog whose modal loop the keyboard filter of this thread serves.
thread_local CFileSaving* t_filteredDialog = nullptr;

LRESULT CALLBACK KeyboardFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX && t_filteredDialog && t_filteredDialog->PreTranslateMessage(reinterpret_cast<MSG*>(lParam)))
    return 1;
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

CFileSaving::CFileSaving(CWnd* parent) : CDialog(IDD_FILE_SAVING, parent) {
  m_hIcon = ::LoadIconW(AppInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

CFileSaving::~CFileSaving() {
  // The dialog never ends while its worker runs; this only guards a dialog that failed to open.
  if (m_worker.IsRunning()) m_worker.EndAndWait();
  if (m_picture) ::DeleteObject(m_picture);
}

void CFileSaving::FitToFont() {
  struct Pair {
    int label, value;  // value 0: a label alone (over a group box)
  };
  const Pair pairs[] = {
      {IDC_SAVE_PATH_LABEL, IDC_SAVE_PATH_VALUE},
      {IDC_SAVE_OBJECT_TYPE_LABEL, IDC_SAVE_OBJECT_TYPE_VALUE},
      {IDC_SAVE_OBJECT_NAME_LABEL, IDC_SAVE_OBJECT_NAME_VALUE},
      {IDC_SAVE_RECORDS_LABEL, IDC_SAVE_RECORDS_VALUE},
      {IDC_SAVE_OBJECTS_LABEL, IDC_SAVE_OBJECTS_VALUE},
      {IDC_SAVE_CURRENT_LABEL, 0},
      {IDC_SAVE_OVERALL_LABEL, 0},
  };
  for (const Pair& p : pairs) {
    const int right = WidenToText(GetDlgItem(p.label));
    if (p.value) StartAtLeast(GetDlgItem(p.value), right + 4);
  }
  m_picture = ExtendPictureToClient(m_hWnd, GetDlgItem(IDC_SAVE_PICTURE));
}

void CFileSaving::DoDataExchange() {
  struct Binding {
    int id;
    CWnd* control;
  };
  const Binding bindings[] = {
      {IDC_SAVE_PROGRESS_CURRENT, &m_currentProgress}, {IDC_SAVE_PROGRESS_OVERALL, &m_overallProgress},
      {IDC_SAVE_PATH_LABEL, &m_pathLabel},             {IDC_SAVE_PATH_VALUE, &m_pathValue},
      {IDC_SAVE_OBJECT_TYPE_LABEL, &m_typeLabel},      {IDC_SAVE_OBJECT_TYPE_VALUE, &m_typeValue},
      {IDC_SAVE_OBJECT_NAME_LABEL, &m_nameLabel},      {IDC_SAVE_OBJECT_NAME_VALUE, &m_nameValue},
      {IDC_SAVE_OVERALL_GROUP, &m_overallGroup},       {IDC_SAVE_OVERALL_LABEL, &m_overallLabel},
      {IDC_SAVE_STOP, &m_btnStop},                     {IDC_SAVE_PAUSE, &m_btnPause},
      {IDC_SAVE_RECORDS_VALUE, &m_recordsValue},       {IDC_SAVE_RECORDS_LABEL, &m_recordsLabel},
      {IDC_SAVE_OBJECTS_LABEL, &m_objectsLabel},       {IDC_SAVE_OBJECTS_VALUE, &m_objectsValue},
      {IDC_SAVE_CURRENT_LABEL, &m_currentLabel},
  };
  for (const Binding& b : bindings) BindControl(m_hWnd, b.id, *b.control);
}

BOOL CFileSaving::OnInitDialog() {
  CDialog::OnInitDialog();
  FitToFont();
  CenterWindow();  // over the main window, not at its top-left corner
  // The dialog closes itself; the user leaves it only through Stop.
  ::EnableMenuItem(::GetSystemMenu(m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
  SetWindowText(g_WindowTitle);
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  g_ObjectsTotal = 0;
  g_ObjectsDone = 0;
  t_filteredDialog = this;
  m_keyFilter = ::SetWindowsHookExW(WH_MSGFILTER, &KeyboardFilter, nullptr, ::GetCurrentThreadId());
  SetTimer(kCloseTimer, 1000);
  StartSaving();
  return TRUE;
}

void CFileSaving::StartSaving() {
  ResetSaveFailures();
  ::StartSaving();
  if (!m_worker.Start(&CFileSaving::SavingThreadProc, this, &g_pSavingThread)) {
    // Nothing will be written: count the saving as incomplete and let the user close the dialog.
    NoteSaveFailure(g_SavePath);
    ::EnableMenuItem(::GetSystemMenu(m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  }
}

unsigned CFileSaving::SavingThreadProc(void* param) {
  auto* dialog = static_cast<CFileSaving*>(param);
  CSavingDialogSink sink(dialog->m_hWnd, dialog->m_currentProgress, dialog->m_overallProgress);
  CSavingWriter writer(sink);
  WorkerSavingControl control;
  if (writer.RunSaving(&control) == SavingOutcome::kEnded) throw CWorkerEnded{};  // ended at a safe point
  dialog->m_done = 1;
  g_SaveFinished = 1;
  return 1;
}

bool CFileSaving::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_ESCAPE) return false;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return false;
  ::TranslateMessage(msg);
  ::DispatchMessageW(msg);
  return true;
}

bool CFileSaving::AskAbort() {
  return ::MessageBoxW(m_hWnd, L"Saving is in Progress, do you want to abort ?", g_ProductName,
                       MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDYES;
}

void CFileSaving::OnTimer(UINT_PTR id) {
  if (id != kCloseTimer || m_done != 1) return;
  KillTimer(kCloseTimer);
  m_done = 0;
  m_worker.EndAndWait();  // past its last safe point: only lets the thread return
  EndDialog(IDOK);
}

void CFileSaving::OnBnClickedStop() {
  if (m_controlBusy || !m_worker.IsRunning()) return;
  m_controlBusy = true;
  m_worker.Hold();
  if (m_worker.IsRunning()) {
    if (AskAbort()) {
      m_worker.EndAndWait();
      m_controlBusy = false;
      EndDialog(IDOK);
      return;
    }
    m_worker.Release();
  }
  m_controlBusy = false;
}

void CFileSaving::OnBnClickedPause() {
  if (m_controlBusy) return;
  if (g_SavePaused == 0) {
    if (!m_worker.IsRunning()) return;
    m_btnStop.EnableWindow(FALSE);
    m_controlBusy = true;
    m_worker.Hold();
    m_controlBusy = false;
    m_btnPause.SetWindowText(L"Resume");
    g_SavePaused = 1;
  } else {
    m_btnStop.EnableWindow(TRUE);
    m_worker.Release();
    m_btnPause.SetWindowText(L"Pause");
    g_SavePaused = 0;
  }
}

void CFileSaving::OnBnClickedCancel() {
  // Only a confirmed close request, which has ended the worker, sends it; nothing else may end the
  // dialog under a running worker.
  if (m_worker.IsRunning()) return;
  EndDialog(IDCANCEL);
}

void CFileSaving::OnClose() {
  if (m_controlBusy || !AskAbort()) return;
  if (m_worker.IsRunning()) m_worker.EndAndWait();
  g_SavePaused = 0;
  Default(WM_CLOSE, 0, 0);  // the dialog manager turns it into the Cancel command
}

LRESULT CFileSaving::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT reflected = 0;
  if (ReflectSkinMessage(msg, wParam, lParam, &reflected)) return reflected;
  switch (msg) {
    case WM_TIMER:
      OnTimer(wParam);
      break;  // and the default handling
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        switch (LOWORD(wParam)) {
          case IDC_SAVE_STOP: OnBnClickedStop(); return 0;
          case IDC_SAVE_PAUSE: OnBnClickedPause(); return 0;
          case IDCANCEL: OnBnClickedCancel(); return 0;
        }
      }
      break;
    case WM_DESTROY:
      if (m_keyFilter) ::UnhookWindowsHookEx(m_keyFilter);
      m_keyFilter = nullptr;
      if (t_filteredDialog == this) t_filteredDialog = nullptr;
      break;
  }
  return CDialog::OnMessage(msg, wParam, lParam);
}
