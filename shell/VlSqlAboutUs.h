// CVlSqlAboutUs: the About dialog (template 153). Over its picture it offers the maker's two web sites
// and two mail addresses as link buttons; a clicked link is opened by the shell and marked visited
// until the dialog closes.
#pragma once

#include "framework/win/Dialog.h"
#include "framework/win/Static.h"
#include "shell/TransparentStatic.h"
#include "shell/URLLinkButton.h"

class CVlSqlAboutUs : public CDialog {
 public:
  explicit CVlSqlAboutUs(HWND parent = nullptr);

  CTransparentStatic m_notice;
  CTransparentStatic m_websiteLabel;
  CTransparentStatic m_salesLabel;
  CTransparentStatic m_supportLabel;
  CURLLinkButton m_website1;
  CURLLinkButton m_website2;
  CURLLinkButton m_sales;
  CURLLinkButton m_support;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange() override;
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Asks the shell to open target (shown normally) and marks link visited; the shell's result is
  // not examined.
  void FollowLink(CURLLinkButton& link, const wchar_t* target);
};

// Opens a link target through the shell. Replaceable so that tests can see what would be opened
// without starting a browser or a mail program; null restores the shell.
using LinkOpener = void (*)(HWND owner, const wchar_t* target);
void SetLinkOpener(LinkOpener opener);
