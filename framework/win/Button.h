// CButton: the button control (push buttons, check boxes); each call sends the control's own message.
#pragma once

#include "framework/win/Wnd.h"

// Keeps no state of its own, so check, highlight and style are read from and written to the live
// window that Create makes.
class CButton : public CWnd {
 public:
  bool Create(const wchar_t* text, DWORD style, const RECT& rect, HWND parent, UINT id) { return CreateEx(0, L"BUTTON", text, style, rect, parent, id); }
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
  // The low 16 bits hold the styles particular to the button class; the high ones are the general
  // WS_ bits.
  UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
  void Click() { SendMessage(BM_CLICK); }
};
