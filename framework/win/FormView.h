// CFormView: a view whose window is a child dialog made from a dialog template (its controls come from
// the template). OnInitialUpdate binds the controls through DoDataExchange.
#pragma once

#include "framework/win/View.h"

class CFormView : public CView {
 public:
  explicit CFormView(UINT templateId) : m_templateId(templateId) {}
  void OnInitialUpdate() override { DoDataExchange(); }
  UINT TemplateId() const { return m_templateId; }

 protected:
  virtual void DoDataExchange() {}
  bool CreateViewWindow(HWND parent, UINT id, const RECT& rect) override;

 private:
  UINT m_templateId;
};
