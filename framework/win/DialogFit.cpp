/*
 * Measures controls with the font and client size they have at run time and resizes them to suit.
 * WidenToText returns the right edge it reached in the same coordinates StartAtLeast takes, so one
 * result can place the next control. ExtendPictureToClient instead gives the picture a larger copy
 * of its bitmap.
 */
#include "framework/win/DialogFit.h"

namespace {
RECT RectInParent(HWND control) {
  RECT r;
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}
}  // namespace

int WidenToText(HWND control) {
  RECT r = RectInParent(control);
  wchar_t text[512] = L"";
  ::SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  if (!text[0]) return r.right;
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT need = {0, 0, 0, 0};
  ::DrawTextW(dc, text, -1, &need, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  RECT client;
  ::GetClientRect(control, &client);
  // Adding just the shortfall keeps the borders' share: with a client 100 wide and text 130 wide,
  // the control grows by 130 - 100 + 1 = 31.
  const int width = (r.right - r.left) + (need.right > client.right ? need.right - client.right + 1 : 0);
  const int height = (r.bottom - r.top) + (need.bottom > client.bottom ? need.bottom - client.bottom : 0);
  if (width != r.right - r.left || height != r.bottom - r.top)
    ::SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return r.left + width;
}

void StartAtLeast(HWND control, int left) {
  RECT r = RectInParent(control);
  // A control that ends at or before the limit stays put, since keeping its right edge would leave
  // it no width.
  if (r.left >= left || r.right <= left) return;
  ::SetWindowPos(control, nullptr, left, r.top, r.right - left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

HBITMAP ExtendPictureToClient(HWND dialog, HWND picture) {
  auto original = reinterpret_cast<HBITMAP>(::SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info;
  if (!original || !::GetObjectW(original, sizeof(info), &info)) return nullptr;
  RECT client;
  ::GetClientRect(dialog, &client);
  const int w = info.bmWidth, h = info.bmHeight;
  const int cw = client.right > w ? client.right : w, ch = client.bottom > h ? client.bottom : h;
  if (cw == w && ch == h) return nullptr;
  HDC screen = ::GetDC(dialog);
  HDC from = ::CreateCompatibleDC(screen), to = ::CreateCompatibleDC(screen);
  HBITMAP extended = ::CreateCompatibleBitmap(screen, cw, ch);
  HGDIOBJ oldFrom = ::SelectObject(from, original), oldTo = ::SelectObject(to, extended);
  ::BitBlt(to, 0, 0, w, h, from, 0, 0, SRCCOPY);
  // The one-pixel last column is stretched to the right first; the last row is then taken from the
  // target, already widened, so the bottom right corner is filled too.
  if (cw > w) ::StretchBlt(to, w, 0, cw - w, h, from, w - 1, 0, 1, h, SRCCOPY);
  if (ch > h) ::StretchBlt(to, 0, h, cw, ch - h, to, 0, h - 1, cw, 1, SRCCOPY);
  ::SelectObject(from, oldFrom);
  ::SelectObject(to, oldTo);
  ::DeleteDC(from);
  ::DeleteDC(to);
  ::ReleaseDC(dialog, screen);
  ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(extended));
  ::SetWindowPos(picture, nullptr, 0, 0, cw, ch, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return extended;
}
