// CProgressCtrl: the progress bar ("msctls_progress32"); each call sends the control's own message.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/win/Wnd.h"

// Drives a progress bar whose range, step and position are held by the control itself, so a range
// should be set before positions that depend on it.
class CProgressCtrl : public CWnd {
 public:
  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id) { return CreateEx(0, PROGRESS_CLASSW, L"", style, rect, parent, id); }
  // Each bound is packed into 16 bits; larger ranges need SetRange32.
  void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
  void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, lower, upper); }
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, pos)); }
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
  int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, step)); }
};
