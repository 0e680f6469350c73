// The one way the portable core reaches the progress display: the status-bar bar during an analysis or a
// record load, the saving dialog's labels and bars during a saving, and the reader's one message box.
// The Windows program implements it with its controls; tests and the windowless tool with a recorder or
// nothing. Every call is synchronous; an implementation may not keep the caller waiting on a worker.
#pragma once

#include "framework/String.h"

class IProgressSink {
 public:
  virtual ~IProgressSink() = default;
  // The status-bar progress bar (range 0..100).
  virtual void ShowProgress(bool show) {}
  virtual void SetProgressPos(int pos) {}
  // The window's timer 1 that animates the bar while an analysis runs.
  virtual void StartProgressTimer() {}
  virtual void StopProgressTimer() {}
  // A label or bar of the saving dialog, by control id (labels 1008, 1010, 1012, 1055, 1056; bars 1006, 1007).
  virtual void SetLabel(int controlId, const CString& text) {}
  virtual void SetBarRange(int controlId, int lower, int upper) {}
  virtual void SetBarPos(int controlId, int pos) {}
  // An information message box with the product's caption; returns when the user closed it.
  virtual void ShowMessage(const CString& text) {}
};

// A sink that does nothing: the windowless default.
IProgressSink& NullProgressSink();
