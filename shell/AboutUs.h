// CAboutUs: the about pane, a right-pane twin of the About dialog's content on form 106: the labels
// and the four link buttons, every control painted on white. The main frame adds it to the right
// pane; nothing switches to it.
#pragma once

#include "framework/win/FormView.h"
#include "framework/win/Static.h"
#include "shell/TransparentStatic.h"
#include "shell/URLLinkButton.h"

class CAboutUs : public CFormView {
 public:
  CAboutUs();
  static const CRuntimeClass classCAboutUs;

  CStatic m_picture;
  CTransparentStatic m_websiteLabel;
  CTransparentStatic m_salesLabel;
  CTransparentStatic m_supportLabel;
  CURLLinkButton m_website1;
  CURLLinkButton m_website2;
  CURLLinkButton m_sales;
  CURLLinkButton m_support;

 protected:
  void DoDataExchange() override;
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
