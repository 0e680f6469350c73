/*
 * Draws a label's text, cutting out its middle when it overflows. Paint passes the window text and
 * client area to FitTextInTheMiddle, which measures candidates under the same flags used for
 * drawing, so both break lines alike.
 */
#include "shell/PathLabel.h"

namespace {
// As a left-aligned static control draws its text.
const UINT kLabelFlags = DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

bool Fits(HDC dc, const CString& text, const RECT& area, UINT flags) {
  RECT needed = {0, 0, area.right - area.left, 0};
  ::DrawTextW(dc, W(text), -1, &needed, flags | DT_CALCRECT);
  return needed.bottom <= area.bottom - area.top && needed.right <= area.right - area.left;
}

CString Shortened(const CString& text, size_t keep) {
  // An odd count favours the start: keep 5 leaves 3 characters at the head and 2 at the tail.
  const size_t head = (keep + 1) / 2, tail = keep / 2;
  return text.Left(head) + "..." + text.Mid(text.GetLength() - tail);
}
}  // namespace

CString FitTextInTheMiddle(HDC dc, const CString& text, const RECT& area, UINT flags) {
  if (Fits(dc, text, area, flags)) return text;
  // The most characters kept around the "..." that still fit.
  size_t low = 0, high = text.GetLength();
  while (low < high) {
    // Rounded up so that low advances on every fit: with low 3 and high 4, rounding down would
    // test 3 forever.
    const size_t keep = (low + high + 1) / 2;
    if (Fits(dc, Shortened(text, keep), area, flags)) low = keep;
    else high = keep - 1;
  }
  // When not even one character fits, low is 0 and the result is "..." alone, unmeasured.
  return Shortened(text, low);
}

void CPathLabel::Paint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
  // The parent decides the colours as for any static control (the skinned dialogs: transparent).
  ::SendMessageW(GetParent(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hWnd));
  RECT area;
  GetClientRect(&area);
  const CString shown = FitTextInTheMiddle(dc, GetWindowText(), area, kLabelFlags);
  ::DrawTextW(dc, W(shown), -1, &area, kLabelFlags);
  ::SelectObject(dc, oldFont);
  ::EndPaint(m_hWnd, &paint);
}

LRESULT CPathLabel::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    Paint();
    return 0;
  }
  return CTransparentStatic::OnMessage(msg, wParam, lParam);
}
