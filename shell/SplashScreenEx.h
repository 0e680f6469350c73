// CSplashScreenEx: a borderless top-most window that shows a bitmap file in the bitmap's own shape
// (pixels of the key colour RGB(255, 0, 240) are not part of the window), fades in, and after its
// time-out fades out and destroys itself. Made on the heap: once its window is destroyed the object
// deletes itself, and its owner must not touch it afterwards.
#pragma once

#include "framework/win/Wnd.h"

class CSplashScreenEx : public CWnd {
 public:
  // Style bits.
  static constexpr DWORD kFadeIn = 0x01;
  static constexpr DWORD kFadeOut = 0x02;
  static constexpr DWORD kShadow = 0x04;
  static constexpr DWORD kCentreOnScreen = 0x08;
  static constexpr DWORD kCentreOnParent = 0x10;
  static constexpr DWORD kHideOnInput = 0x20;

  CSplashScreenEx();
  ~CSplashScreenEx() override;

  // Sets time-out 2000 and style 15, registers the window class (with the drop shadow when the style
  // asks for it, once more without it if that fails) and creates the hidden 0 x 0 pop-up, top-most,
  // without a taskbar button, owned by parent. False when the class or the window cannot be made.
  bool Create(HWND parent);
  // Loads the picture from a bitmap file, replacing any earlier one, computes the window's place and
  // gives it the picture's shape. False when the file cannot be loaded (the splash stays 0 x 0).
  bool SetBitmap(const wchar_t* path);
  // Places and sizes the window without activating it, fades it in (or shows it), paints it, and
  // starts the time-out timer.
  void Show();
  // Stops the timer, fades the window out (or hides it) and destroys it; the object is then gone.
  void Hide();

  DWORD Style() const { return m_style; }
  DWORD TimeOut() const { return m_timeOut; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  POINT Position() const { return POINT{m_x, m_y}; }

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // A window that was fully created takes the object with it; after a failed creation the caller
  // still owns the object.
  void PostNcDestroy() override {
    if (m_created) delete this;
  }

 private:
  using FadeFunction = BOOL(WINAPI*)(HWND, DWORD, DWORD);
  // The region of every pixel of the picture that is not the key colour, or null on failure.
  HRGN CreateRgnFromBitmap(HBITMAP bitmap, COLORREF key);
  void PaintPicture(HDC dc);

  FadeFunction m_fade = nullptr;  // AnimateWindow of USER32.DLL, null when missing
  bool m_created = false;         // Create made the window
  HWND m_parent = nullptr;
  HBITMAP m_bitmap = nullptr;
  HRGN m_region = nullptr;        // owned by the window once set
  DWORD m_style = 0;
  DWORD m_timeOut = 2000;
  int m_width = 0;
  int m_height = 0;
  int m_x = 0;
  int m_y = 0;
};
