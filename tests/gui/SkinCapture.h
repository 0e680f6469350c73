// Pixel captures for the GUI tests of the skinned windows: what a window really shows (read back from
// its device context, not re-rendered), compared pixel by pixel and saved as 24-bit BMP artifacts.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Capture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // top row first, 0x00RRGGBB

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Capture& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
  }
  // Pixels of exactly colour (a COLORREF).
  int Count(COLORREF colour) const {
    const uint32_t rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int n = 0;
    for (uint32_t p : pixels) n += p == rgb;
    return n;
  }
};

// Copies rect of dc (in dc's coordinates) into a capture.
inline Capture CaptureDc(HDC dc, const RECT& rect) {
  Capture c;
  c.width = rect.right - rect.left;
  c.height = rect.bottom - rect.top;
  if (c.width <= 0 || c.height <= 0) return c;
  HDC memory = ::CreateCompatibleDC(dc);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = c.width;
  info.bmiHeader.biHeight = -c.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, c.width, c.height, dc, rect.left, rect.top, SRCCOPY);
  ::GdiFlush();
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  c.pixels.assign(p, p + static_cast<size_t>(c.width) * c.height);
  for (uint32_t& px : c.pixels) px &= 0x00FFFFFF;
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  return c;
}

// The client rectangle `part` (client coordinates of window) as the window shows it now.
inline Capture CaptureClient(HWND window, const RECT& part) {
  HDC dc = ::GetDC(window);
  Capture c = CaptureDc(dc, part);
  ::ReleaseDC(window, dc);
  return c;
}

// The whole window, frame and caption included, as the screen shows it.
inline Capture CaptureScreenRect(const RECT& screenRect) {
  HDC dc = ::GetDC(nullptr);
  Capture c = CaptureDc(dc, screenRect);
  ::ReleaseDC(nullptr, dc);
  return c;
}

// The source tree as the program sees it under Wine (drive Z: is the Linux root), found from this
// file's own path.
inline std::wstring SourceFolder() {
  std::string path = __FILE__;
  const size_t tests = path.rfind("/tests/gui/");
  if (tests != std::string::npos) path.resize(tests);
  std::wstring folder = L"Z:" + std::wstring(path.begin(), path.end());
  for (wchar_t& ch : folder)
    if (ch == L'/') ch = L'\\';
  return folder;
}

// The folder for screenshots (build/artifacts of the source tree), made when missing.
inline std::wstring ArtifactsFolder() {
  const std::wstring folder = SourceFolder() + L"\\build\\artifacts";
  // Make each missing level.
  for (size_t i = 3; i <= folder.size(); ++i)
    if (i == folder.size() || folder[i] == L'\\') ::CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
  return folder;
}

// Saves a capture as an uncompressed 24-bit BMP under the artifacts folder; true on success.
inline bool SaveArtifact(const Capture& c, const wchar_t* name) {
  const std::wstring path = ArtifactsFolder() + L"\\" + name;
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  const uint32_t stride = (static_cast<uint32_t>(c.width) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * static_cast<uint32_t>(c.height);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + dataSize;
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof(info);
  info.biWidth = c.width;
  info.biHeight = c.height;  // bottom row first
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = dataSize;
  fwrite(&file, sizeof(file), 1, f);
  fwrite(&info, sizeof(info), 1, f);
  std::vector<uint8_t> row(stride, 0);
  for (int y = c.height - 1; y >= 0; --y) {
    for (int x = 0; x < c.width; ++x) {
      const uint32_t p = c.At(x, y);
      row[x * 3 + 0] = static_cast<uint8_t>(p);
      row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(p >> 16);
    }
    fwrite(row.data(), 1, row.size(), f);
  }
  return fclose(f) == 0;
}
