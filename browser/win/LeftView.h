// CLeftView: the left pane, the object tree. At start it holds the product-name root only; the
// analysis fills it.
#pragma once

#include "framework/win/TreeView.h"

class CLeftView : public CTreeView {
 public:
  static const CRuntimeClass classCLeftView;

  void OnInitialUpdate() override;

  HTREEITEM m_rootItem = nullptr;

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(CREATESTRUCTW* cs);
};
