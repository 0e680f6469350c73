/*
 * Carries the writers' progress calls to the dialog's controls: a label is looked up by id on each
 * call, a bar is chosen from the two wrappers given at construction.
 */
#include "export/win/SavingDialogSink.h"

#include "export/SaveProgress.h"

void CSavingDialogSink::SetLabel(int controlId, const CString& text) {
  CWnd label;
  label.Attach(::GetDlgItem(m_dialog, controlId));
  if (label.m_hWnd) label.SetWindowText(W(text));
  // The control belongs to the dialog, so the temporary wrapper gives up the handle before it goes
  // out of scope.
  label.Detach();
}

CProgressCtrl* CSavingDialogSink::Bar(int controlId) {
  if (controlId == kBarCurrent) return &m_currentBar;
  if (controlId == kBarOverall) return &m_overallBar;
  return nullptr;
}

void CSavingDialogSink::SetBarRange(int controlId, int lower, int upper) {
  if (CProgressCtrl* bar = Bar(controlId)) bar->SetRange32(lower, upper);
}

void CSavingDialogSink::SetBarPos(int controlId, int pos) {
  if (CProgressCtrl* bar = Bar(controlId)) bar->SetPos(pos);
}
