/*
 * Builds the toolbar's normal, disabled and hot image lists from one bitmap strip. Create must
 * succeed first, since it fixes the colour depth and image size that LoadBitmap relies on.
 * LoadBitmap copies the strip's pixels into memory and, for each list, writes a variant into one
 * work bitmap and adds that.
 */
#include "shell/AlphaImageList.h"

#include <shlwapi.h>

#include <cstring>
#include <vector>

#include "res/resource.h"
#include "shell/image/ToolbarImagePasses.h"

int CommonControlsMajorVersion() {
  HMODULE library = ::LoadLibraryW(L"comctl32.dll");
  if (!library) return 0;
  int major = 0;
  // The cast through void* avoids a compiler warning about converting between unrelated function
  // pointer types.
  auto query = reinterpret_cast<DLLGETVERSIONPROC>(
      reinterpret_cast<void*>(::GetProcAddress(library, "DllGetVersion")));
  if (query) {
    DLLVERSIONINFO info = {};
    // DllGetVersion requires cbSize to be set, as it tells which structure layout the caller
    // passed.
    info.cbSize = sizeof(info);
    if (SUCCEEDED(query(&info))) major = static_cast<int>(info.dwMajorVersion);
  }
  ::FreeLibrary(library);
  return major;
}

bool CAlphaImageList::Create(int width, int height, int initialCount) {
  // The size stays -1 until all three lists exist, so LoadBitmap refuses to run after a failed
  // Create. Deleting the old lists first lets Create be called again.
  m_width = -1;
  m_height = -1;
  m_normal.DeleteImageList();
  m_hot.DeleteImageList();
  m_disabled.DeleteImageList();
  m_colourDepth = CommonControlsMajorVersion() >= 6 ? 32 : 24;
  const UINT flags = (m_colourDepth == 32 ? ILC_COLOR32 : ILC_COLOR24) | ILC_MASK;
  if (!m_normal.Create(width, height, flags, initialCount, 1) ||
      !m_hot.Create(width, height, flags, initialCount, 1) ||
      !m_disabled.Create(width, height, flags, initialCount, 1))
    return false;
  m_width = width;
  m_height = height;
  return true;
}

namespace {
// The strip's pixels in the work format and a device-independent bitmap of that format to fill.
struct WorkBitmap {
  // Owns the bitmap and frees it on every return path. The bits pointer belongs to the bitmap and
  // is invalid once that is deleted.
  HBITMAP bitmap = nullptr;
  uint8_t* bits = nullptr;
  ~WorkBitmap() {
    if (bitmap) ::DeleteObject(bitmap);
  }
};
}  // namespace

bool CAlphaImageList::LoadBitmap() {
  if (m_width <= 0) return false;
  // LR_CREATEDIBSECTION keeps the strip's own colour depth instead of converting it to the
  // screen's; the depth is read below.
  HBITMAP strip = static_cast<HBITMAP>(::LoadImageW(AppInstance(), MAKEINTRESOURCEW(IDB_TOOLBAR_STRIP),
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!strip) return false;
  DIBSECTION section = {};
  if (::GetObjectW(strip, sizeof(section), &section) == 0) {
    ::DeleteObject(strip);
    return false;
  }
  const int width = section.dsBm.bmWidth;
  const int height = section.dsBm.bmHeight;
  // The alpha route needs 32 bits in both the lists and the strip; any other pairing works at 24
  // bits with the transparent colour.
  const int bits = (m_colourDepth == 32 && section.dsBm.bmBitsPixel == 32) ? 32 : 24;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits take 15 bytes, so the stride is 16.
  const size_t stride = DibRowStride(width, bits);

  // All rows in the work format, bottom row first, each padded to 4 bytes.
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  // A positive height means bottom-up rows, in both the stored copy and the work bitmap.
  format.bmiHeader.biHeight = height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = static_cast<WORD>(bits);
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<uint8_t> stored(stride * static_cast<size_t>(height));
  HDC screen = ::GetDC(nullptr);
  const int rows = ::GetDIBits(screen, strip, 0, static_cast<UINT>(height), stored.data(), &format, DIB_RGB_COLORS);
  WorkBitmap work;
  void* workBits = nullptr;
  work.bitmap = ::CreateDIBSection(screen, &format, DIB_RGB_COLORS, &workBits, nullptr, 0);
  work.bits = static_cast<uint8_t*>(workBits);
  ::ReleaseDC(nullptr, screen);
  ::DeleteObject(strip);
  // Checked only after the screen DC and the strip are released, so this return leaks neither.
  if (rows != height || !work.bitmap || !work.bits) return false;

  const COLORREF transparent = RGB(kToolbarTransparentR, kToolbarTransparentG, kToolbarTransparentB);
  // Adds the work bitmap to list: with the transparent colour at 24 bits (the list changes the
  // bitmap, which the next pass rewrites from the stored pixels), through its alpha at 32 bits.
  auto add = [&](CImageList& list) {
    ::GdiFlush();
    return (bits == 24 ? list.Add(work.bitmap, transparent) : list.Add(work.bitmap, static_cast<HBITMAP>(nullptr))) >= 0;
  };
  std::memcpy(work.bits, stored.data(), stored.size());
  if (!add(m_normal)) return false;
  ::GdiFlush();
  // Each pass reads the untouched stored pixels, so the darker picture is not made from the grey
  // one. The flush before it lets GDI finish with the work bitmap before its memory is written
  // directly.
  if (!ApplyToolbarPass(ToolbarPass::Grey, stored.data(), work.bits, stored.size(), width, height, bits) ||
      !add(m_disabled))
    return false;
  ::GdiFlush();
  // A failure here leaves the normal and disabled lists already filled.
  if (!ApplyToolbarPass(ToolbarPass::Dark, stored.data(), work.bits, stored.size(), width, height, bits) ||
      !add(m_hot))
    return false;
  return true;
}
