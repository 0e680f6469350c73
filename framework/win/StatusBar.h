// CStatusBar: the status bar ("msctls_statusbar32") with one pane per indicator id. Pane 0 (indicator 0)
// stretches; every other pane is as wide as its indicator string (a string resource of the same id).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "framework/win/Wnd.h"

class CStatusBar : public CWnd {
 public:
  bool Create(HWND parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 59393);
  // Sets the panes; false when there are none.
  bool SetIndicators(const UINT* ids, int count);
  int GetCount() const { return static_cast<int>(m_ids.size()); }
  UINT GetItemID(int index) const { return index >= 0 && index < GetCount() ? m_ids[index] : 0; }
  int CommandToIndex(UINT id) const;
  // The pane's text as the indicator string gives it (the pane's default).
  CString GetIndicatorText(int index) const;
  BOOL SetPaneText(int index, const wchar_t* text) { return static_cast<BOOL>(SendMessage(SB_SETTEXTW, index, reinterpret_cast<LPARAM>(text))); }
  CString GetPaneText(int index) const;
  BOOL GetItemRect(int index, RECT* rect) const { return static_cast<BOOL>(SendMessage(SB_GETRECT, index, reinterpret_cast<LPARAM>(rect))); }
  int GetPaneCount() const { return static_cast<int>(SendMessage(SB_GETPARTS, 0, 0)); }

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void LayoutPanes();
  std::vector<UINT> m_ids;
  std::vector<int> m_widths;  // pixels; pane 0's entry is unused (it takes the rest)
};
