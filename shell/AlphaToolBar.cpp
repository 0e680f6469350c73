#include "shell/AlphaToolBar.h"

bool CAlphaToolBar::LoadToolBar(UINT resourceId) {
  if (!CToolBar::LoadToolBar(resourceId)) return false;
  const SIZE image = ImageSize();
  SetButtonSize(SIZE{image.cx + 8, image.cy + 7});
  SetBitmapSize(image);
  if (!m_images.Create(image.cx, image.cy, GetButtonCount())) return false;
  if (!m_images.LoadBitmap()) return false;
  SetImageList(m_images.m_normal);
  SetHotImageList(m_images.m_hot);
  SetDisabledImageList(m_images.m_disabled);
  AutoSize();
  return true;
}
