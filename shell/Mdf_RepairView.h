// CMdf_RepairView: the reader's window, an empty form on dialog 103 that is never shown. It is the
// reader's progress host (IProgressSink): its timer 1 advances the status-bar progress bar while an
// analysis animates it, and it hands the reader's messages to the main frame. The reader itself is the
// windowless CMdf_Repair; this view records itself in the document so that the workers find it.
#pragma once

#include "framework/win/FormView.h"
#include "reader/ProgressSink.h"

class CMdf_RepairView : public CFormView, public IProgressSink {
 public:
  CMdf_RepairView();
  static const CRuntimeClass classCMdf_RepairView;

  void OnInitialUpdate() override;

  // IProgressSink, callable from the analysis worker: every call reaches the window synchronously.
  void ShowProgress(bool show) override;
  void SetProgressPos(int pos) override;
  void StartProgressTimer() override;
  void StopProgressTimer() override;
  void ShowMessage(const CString& text) override;

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(CREATESTRUCTW* cs);
  void OnTimer(UINT_PTR id);
};
