// CFileSaving: the modal saving dialog (template 132). When it opens it makes the output sub-folders and
// starts the saving worker, which writes every script and batch file into g_SavePath and shows its
// progress in the dialog's labels and two bars. Stop (asks, the worker held meanwhile), Pause/Resume
// and a confirmed close act on the worker only at its safe points, so no file is left with half a line.
// The dialog closes itself within a second after the worker has written everything.
#pragma once

#include <atomic>

#include "framework/win/Button.h"
#include "framework/win/Dialog.h"
#include "framework/win/ProgressCtrl.h"
#include "framework/win/RuntimeClass.h"
#include "framework/win/WorkerThread.h"
#include "shell/PathLabel.h"
#include "shell/TransparentStatic.h"

extern std::atomic<int> g_SavePaused;    // 1 while Pause holds the saving worker (user-interface thread only)
extern std::atomic<int> g_SaveFinished;  // 1 once a saving worker has written everything; the frame clears it

class CFileSaving : public CDialog {
 public:
  static const CRuntimeClass classCFileSaving;  // dynamic type only, not created by class

  explicit CFileSaving(CWnd* parent = nullptr);
  ~CFileSaving() override;

  // The worker procedure; param is the dialog. Runs the writers in order, then the last pauses with the
  // overall bar at 100, and sets m_done and g_SaveFinished. Returns 1 (0 when it was ended).
  static unsigned SavingThreadProc(void* param);

  // The keyboard filter of the dialog's modal loop: true when msg was handled here (Esc is dispatched
  // without the dialog's keyboard handling, so it never closes the dialog).
  bool PreTranslateMessage(MSG* msg);

  std::atomic<int> m_done{0};  // set by the worker as its last act; the timer closes the dialog on it
  CProgressCtrl m_currentProgress;
  CProgressCtrl m_overallProgress;
  CTransparentStatic m_pathLabel, m_typeLabel, m_typeValue, m_nameLabel, m_nameValue, m_overallGroup;
  CPathLabel m_pathValue;  // a path too long for its three lines shows with "..." in its middle
  HICON m_hIcon = nullptr;
  HBITMAP m_picture = nullptr;  // the picture extended to the client's size, when it was smaller
  CTransparentStatic m_overallLabel;
  CButton m_btnStop;
  CButton m_btnPause;
  CTransparentStatic m_recordsValue, m_recordsLabel, m_objectsLabel, m_objectsValue, m_currentLabel;

  // The saving worker of this dialog (its reference is g_pSavingThread while it runs).
  CWorkerThread& Worker() { return m_worker; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange() override;
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Every label on one line with the font in use, its value moved right when the label grew into it;
  // the picture to the client's edges.
  void FitToFont();
  void OnTimer(UINT_PTR id);
  void OnBnClickedStop();
  void OnBnClickedPause();
  void OnBnClickedCancel();
  void OnClose();
  // The question of Stop and of the close request; true for Yes.
  bool AskAbort();
  // Folders, seeded scripts and the worker (the dialog's part of the saving's start).
  void StartSaving();

  CWorkerThread m_worker;
  HHOOK m_keyFilter = nullptr;
  bool m_controlBusy = false;  // a Stop or Pause is waiting for the worker's safe point
};
