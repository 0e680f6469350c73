// The saving dialog's side of the progress protocol: the writers' label and bar changes reach the
// dialog's controls through synchronous window messages, so each change has been made when the call
// returns and the worker never touches a control's state itself.
#pragma once

#include "framework/win/ProgressCtrl.h"
#include "framework/win/Wnd.h"
#include "reader/ProgressSink.h"

class CSavingDialogSink : public IProgressSink {
 public:
  // The labels are found by id in dialog; the two bars are the dialog's own wrappers. All three must
  // outlive the sink.
  CSavingDialogSink(HWND dialog, CProgressCtrl& currentBar, CProgressCtrl& overallBar)
      : m_dialog(dialog), m_currentBar(currentBar), m_overallBar(overallBar) {}

  // Labels 1008, 1010, 1012, 1055 and 1056; any other id of the dialog is set the same way.
  void SetLabel(int controlId, const CString& text) override;
  // Bars 1006 (current) and 1007 (overall); other ids are ignored.
  void SetBarRange(int controlId, int lower, int upper) override;
  void SetBarPos(int controlId, int pos) override;

 private:
  CProgressCtrl* Bar(int controlId);

  HWND m_dialog;
  CProgressCtrl& m_currentBar;
  CProgressCtrl& m_overallBar;
};
