#include "shell/AlphaToolBar.h"

bool CAlphaToolBar::LoadToolBar(UINT resourceId) {
  if (!CToolBar::LoadToolBar(resourceId)) return false;
  const SIZE image = ImageSize();
  SetBitmapSize(image);
  // The button size is set after the image size, which the toolbar would otherwise pad by its own
  // default instead.
  SetButtonSize(SIZE{image.cx + 8, image.cy + 7});
  if (!m_images.Create(image.cx, image.cy, GetButtonCount())) return false;
  if (!m_images.LoadBitmap()) return false;
  SetImageList(m_images.m_normal);
  SetHotImageList(m_images.m_hot);
  SetDisabledImageList(m_images.m_disabled);
  // Giving the lists lets the toolbar recompute its button size from the images; keep ours.
  SetButtonSize(SIZE{image.cx + 8, image.cy + 7});
  AutoSize();
  return true;
}
