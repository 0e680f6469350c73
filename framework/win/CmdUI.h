// CCmdUI: one command's state as an update handler decides it at idle time (enabled, and for a status-bar
// indicator its text). The frame applies the result to the toolbar button, the menu item or the pane.
#pragma once

#include <windows.h>

#include "framework/String.h"

struct CCmdUI {
  explicit CCmdUI(UINT id) : m_nID(id) {}
  void Enable(BOOL on = TRUE) { m_enabled = on != FALSE; }
  void SetText(const CString& text) { m_text = text; m_hasText = true; }

  UINT m_nID;
  bool m_enabled = true;
  bool m_hasText = false;
  CString m_text;
};

// Framework ids of the frame's bars, its first pane and the standard indicators.
enum : UINT {
  kToolBarId = 59392,
  kStatusBarId = 59393,
  kFirstPaneId = 59648,
  kIndicatorCaps = 59137,
  kIndicatorNum = 59138,
  kIndicatorScroll = 59139,
  kAppExitCommand = 57665,
};
