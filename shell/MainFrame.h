// CMainFrame: the program's main window. Toolbar at the top, status bar with the progress bar inside it
// at the bottom, and between them a 1 x 2 splitter: the object tree on the left, on the right the list
// pane, the picture pane, the about pane and the reader view, switched by view id.
#pragma once

#include "framework/win/FrameWnd.h"
#include "framework/win/ProgressCtrl.h"
#include "framework/win/StatusBar.h"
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

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  BOOL OnCreateClient(CREATESTRUCTW* cs, CCreateContext* context) override;
  void OnUpdateCommand(CCmdUI& ui) override;
  void OnUpdateFileOpen(CCmdUI& ui);
  void OnUpdateStop(CCmdUI& ui);
  void OnUpdateSave(CCmdUI& ui);
  void OnUpdateStatusPane(CCmdUI& ui);
  void OnUpdateDisabledFileCmds(CCmdUI& ui) { ui.Enable(FALSE); }
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// The progress bar in the status bar, from the main frame's creation on.
extern CProgressCtrl* g_pProgress;
