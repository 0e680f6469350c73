// CPathLabel: a transparent label for a file path that may be longer than the label. The whole path is
// the label's text; what it draws is the path with its middle replaced by "..." when the full text
// would need more lines than the label is high, so that the drive and the file name stay readable and
// no line is cut through.
#pragma once

#include "shell/TransparentStatic.h"

class CPathLabel : public CTransparentStatic {
 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
};

// text as it fits into `area` when drawn with flags on dc (in dc's font): the text itself when it fits,
// otherwise its start and end joined by "...", keeping as many characters as fit.
CString FitTextInTheMiddle(HDC dc, const CString& text, const RECT& area, UINT flags);
