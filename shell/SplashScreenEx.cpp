#include "shell/SplashScreenEx.h"

#include <vector>

#include "shell/image/SplashRegion.h"

namespace {
const wchar_t kSplashClass[] = L"SplashScreenExClass";
constexpr UINT_PTR kTimeOutTimer = 0;
}  // namespace

CSplashScreenEx::CSplashScreenEx() {
  if (HMODULE user32 = ::LoadLibraryW(L"USER32.DLL"))
    m_fade = reinterpret_cast<FadeFunction>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "AnimateWindow")));
}

CSplashScreenEx::~CSplashScreenEx() {
  if (m_bitmap) ::DeleteObject(m_bitmap);
}

bool CSplashScreenEx::Create(HWND parent) {
  m_timeOut = 2000;
  m_style = kFadeIn | kFadeOut | kShadow | kCentreOnScreen;
  m_parent = parent;
  HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
  HBRUSH background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  const UINT classStyle = CS_DBLCLKS | CS_SAVEBITS;
  const wchar_t* cls = nullptr;
  if (m_style & kShadow) cls = RegisterWindowClass(kSplashClass, classStyle | CS_DROPSHADOW, arrow, background);
  if (!cls) cls = RegisterWindowClass(kSplashClass, classStyle, arrow, background);
  if (!cls) return false;
  RECT none = {0, 0, 0, 0};
  m_created = CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, L"", WS_POPUP, none, parent, 0);
  return m_created;
}

bool CSplashScreenEx::SetBitmap(const wchar_t* path) {
  HBITMAP loaded = static_cast<HBITMAP>(
      ::LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!loaded) return false;
  if (m_bitmap) ::DeleteObject(m_bitmap);
  m_bitmap = loaded;
  BITMAP info = {};
  ::GetObjectW(m_bitmap, sizeof(info), &info);
  m_width = info.bmWidth;
  m_height = info.bmHeight;

  if (m_style & kCentreOnScreen) {
    const SplashPoint at = CentreSplash(::GetSystemMetrics(SM_CXFULLSCREEN),
                                        ::GetSystemMetrics(SM_CYFULLSCREEN), m_width, m_height);
    m_x = at.x;
    m_y = at.y;
  } else if ((m_style & kCentreOnParent) && m_parent) {
    RECT parent;
    ::GetWindowRect(m_parent, &parent);
    const SplashPoint at = CentreSplash(parent.right - parent.left, parent.bottom - parent.top,
                                        m_width, m_height);
    m_x = parent.left + at.x;
    m_y = parent.top + at.y;
  }

  m_region = CreateRgnFromBitmap(m_bitmap, RGB(kSplashKeyR, kSplashKeyG, kSplashKeyB));
  if (m_region) {
    if (m_hWnd) {
      ::SetWindowRgn(m_hWnd, m_region, TRUE);  // the window owns it from here
    }
    else {
      ::DeleteObject(m_region);  // no window to take it
      m_region = nullptr;
    }
  }
  return true;
}

HRGN CSplashScreenEx::CreateRgnFromBitmap(HBITMAP bitmap, COLORREF key) {
  if (!bitmap || m_width <= 0 || m_height <= 0) return nullptr;
  // The picture's pixels as 32-bit rows, top row first, read through a memory DC compatible with
  // the splash window's.
  HDC windowDc = ::GetDC(m_hWnd);
  HDC memoryDc = ::CreateCompatibleDC(windowDc);
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = m_width;
  format.bmiHeader.biHeight = -m_height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  const size_t stride = static_cast<size_t>(m_width) * 4;
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(m_height));
  // GetDIBits reads the bitmap through the memory DC; the bitmap itself must not be selected into
  // a DC meanwhile, so it is not.
  const int rows = ::GetDIBits(memoryDc, bitmap, 0, static_cast<UINT>(m_height), pixels.data(),
                               &format, DIB_RGB_COLORS);
  ::DeleteDC(memoryDc);
  ::ReleaseDC(m_hWnd, windowDc);
  if (rows != m_height) return nullptr;

  const std::vector<SplashRect> runs =
      CollectSplashRuns(pixels.data(), pixels.size(), m_width, m_height, stride, GetRValue(key),
                        GetGValue(key), GetBValue(key));
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  if (!region) return nullptr;
  for (const SplashRect& r : runs) {
    HRGN piece = ::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (!piece) continue;
    ::CombineRgn(region, region, piece, RGN_OR);
    ::DeleteObject(piece);
  }
  return region;
}

void CSplashScreenEx::Show() {
  ::SetWindowPos(m_hWnd, nullptr, m_x, m_y, m_width, m_height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  if ((m_style & kFadeIn) && m_fade)
    m_fade(m_hWnd, 500, AW_BLEND);
  else
    ::ShowWindow(m_hWnd, SW_SHOWNA);
  // Paint now: the caller keeps the thread busy while the splash shows, and a system whose fade
  // leaves the window unpainted would show it empty until then.
  ::UpdateWindow(m_hWnd);
  // A system that copies painted windows to the screen while the thread looks at its queue (Wine)
  // would otherwise keep the picture off the screen while the caller waits.
  MSG pending;
  ::PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE);
  if (m_timeOut != 0) SetTimer(kTimeOutTimer, m_timeOut);
}

void CSplashScreenEx::Hide() {
  KillTimer(kTimeOutTimer);
  if ((m_style & kFadeOut) && m_fade)
    m_fade(m_hWnd, 200, AW_BLEND | AW_HIDE);
  else
    ::ShowWindow(m_hWnd, SW_HIDE);
  DestroyWindow();  // the object deletes itself after the window's last message
}

void CSplashScreenEx::PaintPicture(HDC dc) {
  if (!m_bitmap) return;
  HDC memoryDc = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(memoryDc, m_bitmap);
  ::BitBlt(dc, 0, 0, m_width, m_height, memoryDc, 0, 0, SRCCOPY);
  ::SelectObject(memoryDc, old);
  ::DeleteDC(memoryDc);
}

LRESULT CSplashScreenEx::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(m_hWnd, &paint);
      PaintPicture(dc);
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintPicture(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_TIMER:
      if (wParam == kTimeOutTimer) {
        Hide();
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (m_style & kHideOnInput) {
        Hide();
        return 0;
      }
      break;
  }
  return CWnd::OnMessage(msg, wParam, lParam);
}
