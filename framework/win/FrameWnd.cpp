#include "framework/win/FrameWnd.h"

#include <commctrl.h>

#include "framework/win/StatusBar.h"
#include "framework/win/ToolBar.h"
#include "framework/win/View.h"
#include "framework/win/WinApp.h"

bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CCreateContext* context) {
  HICON icon = ::LoadIconW(AppInstance(), MAKEINTRESOURCEW(resourceId));
  const wchar_t* cls = RegisterWindowClass(L"TovanelFrame", CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon);
  HMENU menu = ::LoadMenuW(AppInstance(), MAKEINTRESOURCEW(resourceId));
  m_accelerators = ::LoadAcceleratorsW(AppInstance(), MAKEINTRESOURCEW(resourceId));
  m_pActiveDoc = context ? context->m_pCurrentDoc : nullptr;
  m_pContext = context;
  CString title = LoadResourceString(resourceId);
  long end = title.Find(u'\n');
  if (end >= 0) title = title.Left(static_cast<size_t>(end));
  RECT initial = {0, 0, 800, 600};  // the program shows its frame maximised
  bool created = CreateEx(0, cls, W(title), style, initial, nullptr, 0);
  m_pContext = nullptr;
  if (!created) {
    if (menu) ::DestroyMenu(menu);
    return false;
  }
  m_ownedByWindow = true;
  if (menu) ::SetMenu(m_hWnd, menu);
  RecalcLayout();
  return true;
}

int CFrameWnd::OnCreate(CREATESTRUCTW* cs) {
  if (Default(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) return -1;
  return OnCreateClient(cs, m_pContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCTW*, CCreateContext* context) {
  if (!context || !context->m_pNewViewClass) return TRUE;
  CView* view = dynamic_cast<CView*>(context->m_pNewViewClass->CreateObject());
  if (!view) return FALSE;
  RECT none = {0, 0, 0, 0};
  if (!view->CreateView(m_hWnd, kFirstPaneId, none, context)) {
    delete view;
    return FALSE;
  }
  m_pActiveView = view;
  return TRUE;
}

void CFrameWnd::RecalcLayout() {
  RECT client;
  GetClientRect(&client);
  HWND toolbar = GetDlgItem(kToolBarId);
  if (toolbar && ::IsWindowVisible(toolbar)) {
    ::SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    RECT r;
    ::GetWindowRect(toolbar, &r);
    client.top += r.bottom - r.top;
  }
  HWND status = GetDlgItem(kStatusBarId);
  if (status && ::IsWindowVisible(status)) {
    ::SendMessageW(status, WM_SIZE, 0, 0);  // the bar places itself at the bottom
    RECT r;
    ::GetWindowRect(status, &r);
    client.bottom -= r.bottom - r.top;
  }
  if (client.bottom < client.top) client.bottom = client.top;
  HWND pane = GetDlgItem(kFirstPaneId);
  if (pane)
    ::MoveWindow(pane, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
}

void CFrameWnd::InitialUpdateFrame() {
  if (!m_pActiveDoc) return;
  // A copy: an initial update may create or destroy views.
  std::vector<CView*> views = m_pActiveDoc->Views();
  for (CView* view : views) view->OnInitialUpdate();
}

void CFrameWnd::OnUpdateCommand(CCmdUI& ui) {
  switch (ui.m_nID) {
    case kIndicatorCaps: ui.Enable(::GetKeyState(VK_CAPITAL) & 1); break;
    case kIndicatorNum: ui.Enable(::GetKeyState(VK_NUMLOCK) & 1); break;
    case kIndicatorScroll: ui.Enable(::GetKeyState(VK_SCROLL) & 1); break;
  }
}

void CFrameWnd::UpdateCommandStates() {
  CWnd* toolbarWnd = FromHandlePermanent(GetDlgItem(kToolBarId));
  if (auto* toolbar = dynamic_cast<CToolBar*>(toolbarWnd)) {
    for (int i = 0; i < toolbar->GetButtonCount(); ++i) {
      UINT id = toolbar->GetItemID(i);
      if (id == 0) continue;
      CCmdUI ui(id);
      OnUpdateCommand(ui);
      if ((toolbar->IsButtonEnabled(id) != FALSE) != ui.m_enabled) toolbar->EnableButton(id, ui.m_enabled);
    }
  }
  CWnd* statusWnd = FromHandlePermanent(GetDlgItem(kStatusBarId));
  if (auto* status = dynamic_cast<CStatusBar*>(statusWnd)) {
    for (int i = 0; i < status->GetCount(); ++i) {
      UINT id = status->GetItemID(i);
      if (id == 0) continue;
      CCmdUI ui(id);
      OnUpdateCommand(ui);
      CString text = !ui.m_enabled ? CString() : ui.m_hasText ? ui.m_text : status->GetIndicatorText(i);
      if (status->GetPaneText(i) != text) status->SetPaneText(i, W(text));
    }
  }
}

void CFrameWnd::UpdateMenu(HMENU menu) {
  int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    UINT id = ::GetMenuItemID(menu, i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and sub-menus
    CCmdUI ui(id);
    OnUpdateCommand(ui);
    ::EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (ui.m_enabled ? MF_ENABLED : MF_GRAYED));
  }
}

bool CFrameWnd::ExecuteCommand(UINT id) {
  CCmdUI ui(id);
  OnUpdateCommand(ui);
  if (!ui.m_enabled) return false;
  if (OnCommand(id)) return true;
  if (id == kAppExitCommand) {
    SendMessage(WM_CLOSE);
    return true;
  }
  return false;
}

CString CFrameWnd::CommandPrompt(UINT id) {
  CString text = LoadResourceString(id);
  long end = text.Find(u'\n');
  return end >= 0 ? text.Left(static_cast<size_t>(end)) : text;
}

CString CFrameWnd::CommandTip(UINT id) {
  CString text = LoadResourceString(id);
  long end = text.Find(u'\n');
  return end >= 0 ? text.Mid(static_cast<size_t>(end) + 1) : CString();
}

void CFrameWnd::ShowPrompt(UINT id) {
  CWnd* statusWnd = FromHandlePermanent(GetDlgItem(kStatusBarId));
  if (auto* status = dynamic_cast<CStatusBar*>(statusWnd)) status->SetPaneText(0, W(CommandPrompt(id)));
}

LRESULT CFrameWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
    case WM_SIZE:
      Default(msg, wParam, lParam);
      RecalcLayout();
      return 0;
    case WM_COMMAND:
      // Menu (0), accelerator (1) or toolbar button (the toolbar's handle, BN_CLICKED).
      if (lParam == 0 || reinterpret_cast<HWND>(lParam) == GetDlgItem(kToolBarId)) {
        ExecuteCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_INITMENUPOPUP:
      UpdateMenu(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_MENUSELECT:
      if (!(HIWORD(wParam) & MF_POPUP) && HIWORD(wParam) != 0xFFFF) ShowPrompt(LOWORD(wParam));
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code == TTN_GETDISPINFOW) {
        // Tooltips of the toolbar: the command's string after its line break.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        static wchar_t tip[128];
        CString text = CommandTip(static_cast<UINT>(header->idFrom));
        lstrcpynW(tip, W(text), 128);
        info->lpszText = tip;
        return 0;
      }
      if (header->code == TBN_HOTITEMCHANGE) {
        auto* hot = reinterpret_cast<NMTBHOTITEM*>(lParam);
        if (!(hot->dwFlags & HICF_LEAVING)) ShowPrompt(static_cast<UINT>(hot->idNew));
        return 0;
      }
      break;
    }
    case WM_SETFOCUS:
      if (m_pActiveView && m_pActiveView->m_hWnd) {
        ::SetFocus(m_pActiveView->m_hWnd);
        return 0;
      }
      break;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      // The main window's end is the program's end.
      if (TheApp() && TheApp()->m_pMainWnd == this) {
        TheApp()->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
      }
      break;
  }
  return CWnd::OnMessage(msg, wParam, lParam);
}
