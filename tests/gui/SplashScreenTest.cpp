// The splash: the shaped, top-most, centred window from the installation folder's picture, and its
// invisible host dialog that start-up runs.
#include <gtest/gtest.h>

#include <string>

#include "shell/InstallFolder.h"
#include "shell/SplashScreenEx.h"
#include "shell/Temp.h"
#include "shell/image/SplashRegion.h"
#include "tests/gui/SkinCapture.h"

namespace {

std::wstring ArtFolder() { return SourceFolder() + L"\\res\\art"; }
std::wstring SplashPicture() { return ArtFolder() + L"\\Flash.bmp"; }

TEST(SplashScreen, ShapedTopMostWindowCentredOnTheScreen) {
  auto* splash = new CSplashScreenEx;
  ASSERT_TRUE(splash->Create(nullptr));
  HWND hWnd = splash->m_hWnd;
  EXPECT_EQ(splash->Style(), 15u);
  EXPECT_EQ(splash->TimeOut(), 2000u);
  ASSERT_TRUE(splash->SetBitmap(SplashPicture().c_str()));
  EXPECT_EQ(splash->Width(), 480);
  EXPECT_EQ(splash->Height(), 300);
  const SplashPoint centre = CentreSplash(::GetSystemMetrics(SM_CXFULLSCREEN),
                                          ::GetSystemMetrics(SM_CYFULLSCREEN), 480, 300);
  EXPECT_EQ(splash->Position().x, centre.x);
  EXPECT_EQ(splash->Position().y, centre.y);

  HWND before = ::GetForegroundWindow();
  splash->Show();
  EXPECT_TRUE(::IsWindowVisible(hWnd));
  RECT r;
  ::GetWindowRect(hWnd, &r);
  EXPECT_EQ(r.left, centre.x);
  EXPECT_EQ(r.top, centre.y);
  EXPECT_EQ(r.right - r.left, 480);
  EXPECT_EQ(r.bottom - r.top, 300);
  // On top of everything, without a taskbar button, with a shadow, and never given the focus.
  const LONG_PTR ex = ::GetWindowLongPtrW(hWnd, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(::GetClassLongPtrW(hWnd, GCL_STYLE) & CS_DROPSHADOW);
  EXPECT_NE(::GetForegroundWindow(), hWnd);
  EXPECT_EQ(::GetForegroundWindow(), before);

  // The key-coloured corners are cut away; the card's edge and inside are part of the window.
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(hWnd, region), ERROR);
  EXPECT_FALSE(::PtInRegion(region, 0, 0));
  EXPECT_FALSE(::PtInRegion(region, 479, 299));
  EXPECT_TRUE(::PtInRegion(region, 0, 150));
  EXPECT_TRUE(::PtInRegion(region, 240, 150));
  EXPECT_TRUE(::PtInRegion(region, 479, 150));
  ::DeleteObject(region);

  // What the screen shows: the picture, and no pixel of the key colour anywhere.
  ::Sleep(100);
  const Capture shot = CaptureScreenRect(r);
  EXPECT_TRUE(SaveArtifact(shot, L"splash.bmp"));
  EXPECT_EQ(shot.Count(RGB(255, 0, 240)), 0);
  EXPECT_GT(shot.Count(RGB(0x35, 0x59, 0x7d)), 10000);  // the card's upper part

  splash->Hide();  // the window is destroyed and the object deletes itself
  EXPECT_FALSE(::IsWindow(hWnd));
}

TEST(SplashScreen, MissingPictureLeavesTheSplashUnseen) {
  auto* splash = new CSplashScreenEx;
  ASSERT_TRUE(splash->Create(nullptr));
  HWND hWnd = splash->m_hWnd;
  EXPECT_FALSE(splash->SetBitmap(L"Z:\\no\\such\\folder\\Flash.bmp"));
  EXPECT_EQ(splash->Width(), 0);
  splash->Show();
  RECT r;
  ::GetWindowRect(hWnd, &r);
  EXPECT_EQ(r.right - r.left, 0);
  EXPECT_EQ(r.bottom - r.top, 0);
  splash->Hide();
  EXPECT_FALSE(::IsWindow(hWnd));
}

TEST(SplashScreen, HostDialogEndsWithOkAndLeavesNoSplashBehind) {
  for (const std::wstring& folder : {ArtFolder(), std::wstring()}) {
    g_InstallFolder = FromW(folder.c_str());
    CTemp host;
    EXPECT_EQ(host.DoModal(), IDOK) << "folder \"" << std::string(folder.begin(), folder.end()) << "\"";
    EXPECT_EQ(::FindWindowW(L"SplashScreenExClass", nullptr), nullptr);
  }
  g_InstallFolder = CString();
}

}  // namespace
