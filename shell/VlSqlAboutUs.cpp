/*
 * Binds the dialog's labels and links to member objects and opens a link's target when it is
 * clicked. OnMessage offers each message to the skin reflection first, then picks out link clicks
 * for FollowLink, and leaves the rest to CDialog. Opening goes through one function pointer shared
 * by all instances, which is never null because SetLinkOpener replaces null with ShellOpen.
 */
#include "shell/VlSqlAboutUs.h"

#include <shellapi.h>

#include "res/AboutTargets.h"
#include "res/resource.h"
#include "shell/SkinReflection.h"

namespace {
void ShellOpen(HWND owner, const wchar_t* target) {
  ::ShellExecuteW(owner, L"open", target, nullptr, nullptr, SW_SHOWNORMAL);
}
LinkOpener g_linkOpener = &ShellOpen;
}  // namespace

void SetLinkOpener(LinkOpener opener) { g_linkOpener = opener ? opener : &ShellOpen; }

CVlSqlAboutUs::CVlSqlAboutUs(HWND parent) : CDialog(IDD_ABOUTBOX, parent) {}

void CVlSqlAboutUs::DoDataExchange() {
  BindControl(m_hWnd, IDC_ABOUT_NOTICE, m_notice);
  BindControl(m_hWnd, IDC_ABOUT_WEBSITE_LABEL, m_websiteLabel);
  BindControl(m_hWnd, IDC_ABOUT_SALES_LABEL, m_salesLabel);
  BindControl(m_hWnd, IDC_ABOUT_SUPPORT_LABEL, m_supportLabel);
  // Links use their own Bind because the style must change before subclassing. Its result is
  // ignored, so a missing control just leaves that link unbound.
  m_website1.Bind(m_hWnd, IDC_ABOUT_WEBSITE1);
  m_website2.Bind(m_hWnd, IDC_ABOUT_WEBSITE2);
  m_sales.Bind(m_hWnd, IDC_ABOUT_SALES);
  m_support.Bind(m_hWnd, IDC_ABOUT_SUPPORT);
}

BOOL CVlSqlAboutUs::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();  // over the main window, not at its top-left corner
  HICON icon = ::LoadIconW(AppInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  // The focus starts on OK, the default button, not on the first link: Enter closes the box.
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(IDOK)), TRUE);
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the first
  // control in tab order.
  return FALSE;
}

void CVlSqlAboutUs::FollowLink(CURLLinkButton& link, const wchar_t* target) {
  g_linkOpener(m_hWnd, target);
  link.SetVisited(true);
}

LRESULT CVlSqlAboutUs::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT reflected = 0;
  if (ReflectSkinMessage(msg, wParam, lParam, &reflected)) return reflected;
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_ABOUT_WEBSITE1:
        FollowLink(m_website1, TOVANEL_WIDEN(ABOUT_WEBSITE1_TEXT));
        return 0;
      case IDC_ABOUT_WEBSITE2:
        FollowLink(m_website2, TOVANEL_WIDEN(ABOUT_WEBSITE2_TEXT));
        return 0;
      case IDC_ABOUT_SALES:
        // The mailto prefix makes the shell choose the mail program. The two literals join at
        // compile time, so the address macro must expand to a string literal.
        FollowLink(m_sales, L"mailto:" TOVANEL_WIDEN(ABOUT_SALES_TEXT));
        return 0;
      case IDC_ABOUT_SUPPORT:
        FollowLink(m_support, L"mailto:" TOVANEL_WIDEN(ABOUT_SUPPORT_TEXT));
        return 0;
    }
  }
  return CDialog::OnMessage(msg, wParam, lParam);
}
