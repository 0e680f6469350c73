// CTemp: the invisible modal dialog (template 156) that hosts the splash at start-up, so that start-up
// simply runs a dialog and waits: the splash fades in, stays, fades out, and the dialog ends with OK.
#pragma once

#include "framework/win/Dialog.h"
#include "res/resource.h"

class CTemp : public CDialog {
 public:
  explicit CTemp(HWND parent = nullptr) : CDialog(IDD_TEMP, parent) {}

 protected:
  BOOL OnInitDialog() override;
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Shows the picture "Flash.bmp" of the installation folder as the splash, waits, takes it away
  // and ends the dialog with OK (about 2.2 s with pacing on).
  void ShowSplash();
};
