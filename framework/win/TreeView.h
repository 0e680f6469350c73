// CTreeView: a view whose window is the tree control itself (window class "SysTreeView32").
#pragma once

#include "framework/win/TreeCtrl.h"
#include "framework/win/View.h"

class CTreeView : public CView {
 public:
  // The view's own window, as a tree control.
  CTreeCtrl& GetTreeCtrl() {
    m_tree.Attach(m_hWnd);
    return m_tree;
  }

 protected:
  bool CreateViewWindow(HWND parent, UINT id, const RECT& rect) override {
    return CreateEx(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id);
  }

 private:
  CTreeCtrl m_tree;  // a second handle on the same window, for the control's calls
};
