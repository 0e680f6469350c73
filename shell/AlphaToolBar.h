// CAlphaToolBar: the main window's toolbar. It loads its buttons from a toolbar layout resource and
// gives the toolbar control three image lists: the stored pictures, darker ones under the mouse and
// grey ones for unavailable commands (CAlphaImageList).
#pragma once

#include "framework/win/ToolBar.h"
#include "shell/AlphaImageList.h"

class CAlphaToolBar : public CToolBar {
 public:
  // The buttons of layout resourceId, buttons of (image width + 8) x (image height + 7), and the
  // three image lists from the button strip. False when any step fails.
  bool LoadToolBar(UINT resourceId) override;

  CAlphaImageList m_images;
};
