// CMainFrame: the program's main window. A toolbar docked on any side (the top at first), the status bar
// with the progress bar inside it at the bottom, and in what remains a 1 x 2 splitter: the object tree
// on the left, on the right the list pane, the picture pane, the about pane and the reader view,
// switched by view id.
#pragma once

#include "framework/win/FrameWnd.h"
#include "framework/win/ProgressCtrl.h"
#include "framework/win/StatusBar.h"
#include "framework/win/WorkerThread.h"
#include "shell/AlphaToolBar.h"
#include "shell/MultiViewSplitter.h"

class CTovanelDoc;

class CMainFrame : public CFrameWnd {
 public:
  CMainFrame() = default;

  MX_CMultiViewSplitter m_splitter;
  int m_listViewId = -1;
  int m_messageViewId = -1;
  int m_aboutViewId = -1;
  int m_readerViewId = -1;
  CProgressCtrl m_progress;
  CStatusBar m_statusBar;
  CAlphaToolBar m_toolBar;
  CTovanelDoc* m_pDoc = nullptr;

  // The commands (menu, toolbar, accelerators; Exit also from the close box).
  void OnFileOpen();
  void OnStop();
  void OnSave();
  void OnHelp();
  void OnAppAbout();
  void OnClose() override;

  // The analysis worker started one second after Open; param is the CTovanelDoc. Empties the tree to
  // the product root, checks the file's version (which runs the whole analysis for a supported file)
  // and fills the tree under the file-path root; a refused file leaves the product root alone. Exit
  // code 1.
  static unsigned AnalysisThreadProc(void* param);
  // A worker's message to the user: posted to the main frame `frame`, which shows it in a message box
  // on its own thread (over the main window, with the focus). False when `frame` is no main frame.
  static bool PostWorkerMessage(HWND frame, const CString& text);

 protected:
  bool OnCommand(UINT id) override;
  // Timer 1: the one-shot that starts the analysis worker after Open.
  void OnTimer(UINT_PTR id);
  int OnCreate(CREATESTRUCTW* cs);
  BOOL OnCreateClient(CREATESTRUCTW* cs, CCreateContext* context) override;
  void OnUpdateCommand(CCmdUI& ui) override;
  void OnUpdateFileOpen(CCmdUI& ui);
  void OnUpdateStop(CCmdUI& ui);
  void OnUpdateSave(CCmdUI& ui);
  void OnUpdateStatusPane(CCmdUI& ui);
  void OnUpdateDisabledFileCmds(CCmdUI& ui) { ui.Enable(FALSE); }
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // The document of the frame, as the handlers reach the views through it.
  CTovanelDoc* ActiveDoc();
  // The analysis worker that runs (Open's or the tree view's start-up one), or null.
  static CWorkerThread* RunningAnalysisWorker();
  void StopAnalysis();
  void StopRecordLoad();
  // Empties the tree and the list (columns and rows); the list keeps its visibility.
  void EmptyTreeAndList();

  CWorkerThread m_analysisWorker;  // the worker behind g_pAnalysisThread
  bool m_asking = false;           // a command's question is open; a second command waits its turn
  bool m_busyTimerOn = false;      // timer 3 ticks while work runs, so that idle updates keep coming
};

// The progress bar in the status bar, from the main frame's creation on.
extern CProgressCtrl* g_pProgress;
