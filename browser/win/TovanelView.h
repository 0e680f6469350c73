// CTovanelView: the list pane, a form on dialog 101 whose one report-style list fills the view. The
// list starts hidden and empty; the record grid and the definition previews fill it.
#pragma once

#include "framework/win/FormView.h"
#include "framework/win/ListCtrl.h"

class CTovanelView : public CFormView {
 public:
  CTovanelView();
  static const CRuntimeClass classCTovanelView;

  void OnInitialUpdate() override;

  CListCtrl m_list;

 protected:
  void DoDataExchange() override;
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(CREATESTRUCTW* cs);
  void OnSize(int width, int height);
};
