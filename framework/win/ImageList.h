// CImageList: owns one image list handle; each call is the matching ImageList_ function.
#pragma once

#include <windows.h>
#include <commctrl.h>

// Ties the life of an image list to the object: the destructor, DeleteImageList and a second
// Create destroy the list held, and copying is barred because two owners would destroy one handle
// twice.
class CImageList {
 public:
  CImageList() = default;
  ~CImageList() { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }

  // The old list goes first, so a failed Create leaves the object empty and not with its earlier
  // list.
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow) { DeleteImageList(); m_hImageList = ImageList_Create(cx, cy, flags, initial, grow); return m_hImageList != nullptr; }
  // Nulling the handle makes a repeated call harmless: it finds nothing to destroy and returns
  // FALSE.
  BOOL DeleteImageList() { BOOL ok = m_hImageList ? ImageList_Destroy(m_hImageList) : FALSE; m_hImageList = nullptr; return ok; }
  int Add(HBITMAP image, HBITMAP mask) { return ImageList_Add(m_hImageList, image, mask); }
  int Add(HBITMAP image, COLORREF maskColour) { return ImageList_AddMasked(m_hImageList, image, maskColour); }
  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
  BOOL Draw(HDC dc, int image, POINT at, UINT style) { return ImageList_Draw(m_hImageList, image, dc, at.x, at.y, style); }
  COLORREF SetBkColor(COLORREF colour) { return ImageList_SetBkColor(m_hImageList, colour); }
};
