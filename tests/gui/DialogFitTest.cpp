// Fitting a dialog to the font in use: a label too narrow for its text grows to one whole line and the
// value after it makes room; a picture smaller than the client grows to its edges with its bands.
#include <gtest/gtest.h>

#include <windows.h>

#include "framework/win/DialogFit.h"
#include "tests/gui/DialogLayout.h"
#include "tests/gui/SkinCapture.h"

namespace {

RECT RectIn(HWND control, HWND parent) {
  RECT r;
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class DialogFit : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 50, 50, 400, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
  }
  void TearDown() override {
    if (m_parent) ::DestroyWindow(m_parent);
    if (m_font) ::DeleteObject(m_font);
  }
  HWND m_parent = nullptr;
  HFONT m_font = nullptr;
};

TEST_F(DialogFit, ALabelGrowsToItsTextOnOneLineAndItsValueMakesRoom) {
  // A font twice the template's: the label, laid out for the small one, would wrap and lose a line.
  m_font = ::CreateFontW(-22, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  HWND label = ::CreateWindowExW(0, L"STATIC", L"Records Recovered :", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 100, 14,
                                 m_parent, nullptr, nullptr, nullptr);
  HWND value = ::CreateWindowExW(0, L"STATIC", L"5/23", WS_CHILD | WS_VISIBLE | SS_LEFT, 130, 10, 200, 20, m_parent,
                                 nullptr, nullptr, nullptr);
  ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  ASSERT_FALSE(CutLabels(m_parent).empty()) << "the label should not fit before";
  const int right = WidenToText(label);
  StartAtLeast(value, right + 4);
  for (const std::string& c : CutLabels(m_parent)) ADD_FAILURE() << "cut off: " << c;
  EXPECT_EQ(RectIn(label, m_parent).left, 10);
  EXPECT_EQ(RectIn(label, m_parent).right, right);
  EXPECT_EQ(RectIn(value, m_parent).left, right + 4);
  EXPECT_EQ(RectIn(value, m_parent).right, 330);
  // A label that fits already keeps its size.
  EXPECT_EQ(WidenToText(value), 330);
}

TEST_F(DialogFit, APictureSmallerThanTheClientGrowsToItsEdgesWithItsBands) {
  // 100 x 50: a dark banner (rows 0..9), a light body, the last column a little darker.
  HDC screen = ::GetDC(m_parent);
  HBITMAP art = ::CreateCompatibleBitmap(screen, 100, 50);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(dc, art);
  RECT all = {0, 0, 100, 50}, banner = {0, 0, 100, 10}, edge = {99, 10, 100, 50};
  HBRUSH light = ::CreateSolidBrush(RGB(240, 244, 248)), dark = ::CreateSolidBrush(RGB(30, 60, 90)),
         band = ::CreateSolidBrush(RGB(200, 210, 220));
  ::FillRect(dc, &all, light);
  ::FillRect(dc, &banner, dark);
  ::FillRect(dc, &edge, band);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(m_parent, screen);
  HWND picture = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 0, 0, m_parent, nullptr,
                                   nullptr, nullptr);
  ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(art));
  std::string detail;
  ASSERT_FALSE(PictureCoversClient(m_parent, picture, &detail)) << detail;

  HBITMAP extended = ExtendPictureToClient(m_parent, picture);
  ASSERT_NE(extended, nullptr);
  EXPECT_TRUE(PictureCoversClient(m_parent, picture, &detail)) << detail;
  ::RedrawWindow(m_parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const Capture shot = CaptureClient(picture, RECT{0, 0, 400, 200});
  EXPECT_EQ(shot.At(50, 5), 0x1E3C5Au);   // the banner where it was
  EXPECT_EQ(shot.At(390, 5), 0x1E3C5Au);  // and on to the right edge
  EXPECT_EQ(shot.At(390, 30), 0xC8D2DCu); // the last column drawn on
  EXPECT_EQ(shot.At(50, 190), 0xF0F4F8u); // the last row drawn down
  EXPECT_EQ(ExtendPictureToClient(m_parent, picture), nullptr) << "a picture that covers the client stays";
  ::DestroyWindow(picture);
  ::DeleteObject(extended);
  ::DeleteObject(art);
  for (HBRUSH b : {light, dark, band}) ::DeleteObject(b);
}

}  // namespace
