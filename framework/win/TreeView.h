// CTreeView: a view whose window is the tree control itself (window class "SysTreeView32").
#pragma once

#include "framework/win/TreeCtrl.h"
#include "framework/win/View.h"

class CTreeView : public CView {
 public:
  // The view's own window, as a tree control. Workers call it too: the handle is set once, as the
  // window is made, and only read afterwards.
  CTreeCtrl& GetTreeCtrl() { return m_tree; }

 protected:
  bool CreateViewWindow(HWND parent, UINT id, const RECT& rect) override {
    if (!CreateEx(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id)) return false;
    m_tree.Attach(m_hWnd);
    return true;
  }

 private:
  CTreeCtrl m_tree;  // a second handle on the same window, for the control's calls
};
