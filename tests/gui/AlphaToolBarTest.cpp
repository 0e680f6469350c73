// The toolbar of the main window: buttons from layout 154 and the three image lists computed from the
// button strip, checked by drawing their images.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "shell/AlphaToolBar.h"
#include "shell/image/ToolbarImagePasses.h"
#include "tests/gui/SkinCapture.h"

namespace {

// Draws image `index` of list over a background of `background` and returns the drawn pixels.
Capture DrawImage(HIMAGELIST list, int index, COLORREF background) {
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // The bitmap is made from the screen's context, not from dc: a new memory context holds a
  // one-pixel monochrome bitmap, and a bitmap compatible with that would lose the colours.
  HBITMAP target = ::CreateCompatibleBitmap(screen, 38, 44);
  HGDIOBJ old = ::SelectObject(dc, target);
  RECT all = {0, 0, 38, 44};
  HBRUSH brush = ::CreateSolidBrush(background);
  ::FillRect(dc, &all, brush);
  ::DeleteObject(brush);
  // ILD_TRANSPARENT leaves the masked pixels undrawn, so the brush colour filled in above stays
  // visible exactly where the image is transparent.
  ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
  // The pixels are read while target is still selected. After that the old bitmap goes back first,
  // because a bitmap cannot be deleted while a context holds it.
  Capture c = CaptureDc(dc, all);
  ::SelectObject(dc, old);
  ::DeleteObject(target);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return c;
}

// Packs red into the high byte, as Capture's pixels are read below: Rgb(12, 12, 12) is 0x0C0C0C. A
// COLORREF has red in the low byte, so the two agree only when red equals blue, as in the green
// background.
uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }

TEST(AlphaToolBar, LoadsSixButtonsWithComputedHotAndDisabledImages) {
  HWND parent = ::CreateWindowExW(0, L"STATIC", L"toolbar host", WS_POPUP, 0, 0, 400, 100, nullptr,
                                  nullptr, AppInstance(), nullptr);
  ASSERT_NE(parent, nullptr);
  {
    // The inner block ends the toolbar object's life before its parent window is destroyed.
    CAlphaToolBar bar;
    ASSERT_TRUE(bar.CreateEx(parent, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TOOLBAR));

    const UINT ids[] = {ID_FILE_OPEN, ID_TOOL_STOP, ID_TOOL_SAVE, ID_TOOL_HELP, ID_TOOL_ABOUT, ID_TOOL_EXIT};
    ASSERT_EQ(bar.GetButtonCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bar.GetItemID(i), ids[i]) << i;
    const LRESULT size = bar.SendMessage(TB_GETBUTTONSIZE);
    EXPECT_EQ(LOWORD(size), 46);
    EXPECT_EQ(HIWORD(size), 51);

    CAlphaImageList& images = bar.m_images;
    EXPECT_EQ(images.ColourDepth(), CommonControlsMajorVersion() >= 6 ? 32 : 24);
    // The toolbar must hold the very lists that bar.m_images owns. Only then does drawing from
    // those lists further down tell what the toolbar shows.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETIMAGELIST)), images.m_normal.m_hImageList);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETHOTIMAGELIST)), images.m_hot.m_hImageList);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETDISABLEDIMAGELIST)), images.m_disabled.m_hImageList);
    for (CImageList* list : {&images.m_normal, &images.m_hot, &images.m_disabled}) {
      EXPECT_EQ(list->GetImageCount(), 6);
      int cx = 0, cy = 0;
      list->GetIconSize(&cx, &cy);
      EXPECT_EQ(cx, 38);
      EXPECT_EQ(cy, 44);
    }

    // Every image of every list: transparent where the strip holds RGB(12, 12, 12), else the stored
    // colour, its grey or its darker version.
    HBITMAP strip = static_cast<HBITMAP>(::LoadImageW(AppInstance(), MAKEINTRESOURCEW(IDB_TOOLBAR_STRIP),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(strip, nullptr);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, strip);
    // The strip is six images side by side, 228 by 44 pixels, so image i begins at column i * 38:
    // pixel (5, 0) of image 2 is strip column 81.
    RECT all = {0, 0, 38 * 6, 44};
    const Capture stored = CaptureDc(dc, all);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(strip);

    const COLORREF background = RGB(0, 200, 0);
    int transparent = 0, checked = 0;
    for (int image = 0; image < 6; ++image) {
      const Capture normal = DrawImage(images.m_normal, image, background);
      const Capture hot = DrawImage(images.m_hot, image, background);
      const Capture grey = DrawImage(images.m_disabled, image, background);
      for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 38; ++x) {
          const uint32_t p = stored.At(image * 38 + x, y);
          const uint8_t r = uint8_t(p >> 16), g = uint8_t(p >> 8), b = uint8_t(p);
          // The stored colour alone decides here: such a pixel shows the background in all three
          // lists, and the computed colours are not looked at.
          if (p == Rgb(12, 12, 12)) {
            ++transparent;
            ASSERT_EQ(normal.At(x, y), Rgb(0, 200, 0)) << image << " " << x << "," << y;
            ASSERT_EQ(hot.At(x, y), Rgb(0, 200, 0)) << image << " " << x << "," << y;
            ASSERT_EQ(grey.At(x, y), Rgb(0, 200, 0)) << image << " " << x << "," << y;
            continue;
          }
          const uint8_t gv = ToolbarGreyValue(r, g, b);
          const uint32_t darker = Rgb(ToolbarDarkValue(r), ToolbarDarkValue(g), ToolbarDarkValue(b));
          // A computed value that happens to be the transparent colour is transparent in that list.
          const uint32_t expectHot = darker == Rgb(12, 12, 12) ? Rgb(0, 200, 0) : darker;
          // A grey has three equal channels, so it meets the transparent colour exactly when its
          // value is 12; a darker colour must reach 12 in every channel.
          const uint32_t expectGrey = gv == 12 ? Rgb(0, 200, 0) : Rgb(gv, gv, gv);
          ASSERT_EQ(normal.At(x, y), p) << image << " " << x << "," << y;
          ASSERT_EQ(hot.At(x, y), expectHot) << image << " " << x << "," << y;
          ASSERT_EQ(grey.At(x, y), expectGrey) << image << " " << x << "," << y;
          ++checked;
        }
      }
    }
    // The strip has 6 * 38 * 44 = 10032 pixels. Both lower bounds make sure that neither branch of
    // the loop went nearly unused, as it would with a blank strip or a failed capture.
    EXPECT_GT(transparent, 1000);
    EXPECT_GT(checked, 1000);
  }
  ::DestroyWindow(parent);
}

}  // namespace
