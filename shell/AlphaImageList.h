// CAlphaImageList: the toolbar's three image lists. Only one picture per button is stored (the strip,
// bitmap 135); the grey picture of an unavailable command and the darker one shown under the mouse
// are computed from it when the lists are loaded.
#pragma once

#include "framework/win/ImageList.h"
#include "framework/win/Wnd.h"

class CAlphaImageList {
 public:
  CAlphaImageList() = default;
  virtual ~CAlphaImageList() = default;
  CAlphaImageList(const CAlphaImageList&) = delete;
  CAlphaImageList& operator=(const CAlphaImageList&) = delete;

  // Makes the three empty lists for images of width x height, initialCount images and room to grow
  // by 1, with 32-bit colour when the system's common controls are version 6 or later, else 24-bit.
  // False when a list cannot be made (width and height then stay -1).
  bool Create(int width, int height, int initialCount);
  // Fills the lists from the button strip: as stored, grey, and darker. False when Create has not
  // succeeded, the strip or the work bitmap cannot be made, or a list refuses an image.
  bool LoadBitmap();

  CImageList m_normal;
  CImageList m_hot;
  CImageList m_disabled;
  int ColourDepth() const { return m_colourDepth; }
  int ImageWidth() const { return m_width; }
  int ImageHeight() const { return m_height; }

 private:
  int m_colourDepth = 24;
  int m_width = -1;
  int m_height = -1;
};

// The major version that comctl32.dll reports through DllGetVersion, or 0 when the library or its
// version query is missing or fails.
int CommonControlsMajorVersion();
