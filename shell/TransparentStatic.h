// CTransparentStatic: a label drawn straight on the picture behind it (the dialogs are painted over
// full-size skin bitmaps). Its parent passes the control-colour request on (ReflectSkinMessage), and
// the label answers with a transparent background and the hollow brush, so only the text is drawn.
// A text change wipes the old text first by having the parent repaint the label's rectangle.
#pragma once

#include "framework/win/Static.h"

class CTransparentStatic : public CStatic {
 public:
  // The control-colour request for this label, passed on by its parent.
  LRESULT OnReflectedCtlColor(HDC dc);

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// Sets the transparent background mode on dc and returns the hollow brush: the answer of a control
// whose text is drawn over its parent's picture.
LRESULT TransparentCtlColor(HDC dc);

// Invalidates, with erasing, the rectangle of control in its parent and repaints the parent at once,
// so that whatever the control drew before is covered by the parent's picture.
void RepaintParentUnder(HWND control);
