/*
 * Builds a top-level window and keeps its bars, client pane and command states in step. LoadFrame
 * creates the window, and during that creation WM_CREATE makes the first view from the context;
 * RecalcLayout then shares out the client area. Commands from menu, accelerators and toolbar meet
 * in ExecuteCommand, which asks the same OnUpdateCommand that greys menu items and buttons. The
 * first status pane is lent to command prompts, with m_showingPrompt marking the loan until
 * EndPrompt gives it back.
 */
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
  // WM_CREATE arrives inside CreateEx, and OnCreate takes the context from this member; it must be
  // set before the call and is cleared after it, as the caller's object may not live longer.
  m_pContext = context;
  CString title = LoadResourceString(resourceId);
  // A title string "Name\nRest" gives the caption "Name"; one without a line break is used whole.
  long end = title.Find(u'\n');
  if (end >= 0) title = title.Left(static_cast<size_t>(end));
  RECT initial = {0, 0, 800, 600};  // the program shows its frame maximised
  bool created = CreateEx(0, cls, W(title), style, initial, nullptr, 0);
  m_pContext = nullptr;
  if (!created) {
    // A menu not yet set on a window is not destroyed along with one, so the failure path frees
    // it.
    if (menu) ::DestroyMenu(menu);
    return false;
  }
  // From here on PostNcDestroy deletes the object. Set before creation succeeded, the flag would
  // let a failed window delete a frame the caller still owns.
  m_ownedByWindow = true;
  if (menu) ::SetMenu(m_hWnd, menu);
  RecalcLayout();
  return true;
}

int CFrameWnd::OnCreate(CREATESTRUCTW* cs) {
  // A result of -1 from either step makes Windows abandon the creation, and LoadFrame then returns
  // false.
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

CToolBar* CFrameWnd::DockedToolBar() const {
  return dynamic_cast<CToolBar*>(FromHandlePermanent(GetDlgItem(kToolBarId)));
}

// Works by shrinking client: the status bar's height goes first, then the toolbar's side, and the
// pane gets the rest. With an area of 800 by 600, a status bar 20 high and a toolbar 30 high at
// the top, the pane runs from (0, 30) to (800, 580).
void CFrameWnd::RecalcLayout() {
  RECT client;
  GetClientRect(&client);
  HWND status = GetDlgItem(kStatusBarId);
  if (status && ::IsWindowVisible(status)) {
    ::SendMessageW(status, WM_SIZE, 0, 0);  // the bar places itself at the bottom
    RECT r;
    ::GetWindowRect(status, &r);
    client.bottom -= r.bottom - r.top;
  }
  HWND toolbarWnd = GetDlgItem(kToolBarId);
  CToolBar* docked = DockedToolBar();
  if (docked && docked->DockingSides() && docked->IsWindowVisible()) {
    // The bar takes its side of what the status bar leaves, the pane the rest.
    const SIZE size = docked->CalcDockedSize();
    const int width = client.right - client.left, height = client.bottom - client.top;
    switch (docked->GetDockSide()) {
      case DockSide::kTop:
        docked->MoveWindow(client.left, client.top, width, size.cy);
        client.top += size.cy;
        break;
      case DockSide::kBottom:
        docked->MoveWindow(client.left, client.bottom - size.cy, width, size.cy);
        client.bottom -= size.cy;
        break;
      case DockSide::kLeft:
        docked->MoveWindow(client.left, client.top, size.cx, height);
        client.left += size.cx;
        break;
      case DockSide::kRight:
        docked->MoveWindow(client.right - size.cx, client.top, size.cx, height);
        client.right -= size.cx;
        break;
    }
  } else if (toolbarWnd && ::IsWindowVisible(toolbarWnd)) {
    ::SendMessageW(toolbarWnd, TB_AUTOSIZE, 0, 0);  // a bar without docking sits at the top by itself
    RECT r;
    ::GetWindowRect(toolbarWnd, &r);
    client.top += r.bottom - r.top;
  }
  // In a very small window the bars can take more than there is; the pane then gets size zero, not
  // a negative one.
  if (client.bottom < client.top) client.bottom = client.top;
  if (client.right < client.left) client.right = client.left;
  HWND pane = GetDlgItem(kFirstPaneId);
  if (pane)
    ::MoveWindow(pane, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
}

bool CFrameWnd::DockControlBar(CToolBar& bar, DockSide side) {
  if (!(m_dockSides & DockBit(side)) || !(bar.DockingSides() & DockBit(side))) return false;
  bar.SetDockSide(side);
  RecalcLayout();
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  return true;
}

DockSide CFrameWnd::SideNearest(POINT screenPoint) const {
  RECT client;
  GetClientRect(&client);
  POINT at = screenPoint;
  ::ScreenToClient(m_hWnd, &at);
  struct Candidate {
    DockSide side;
    long distance;
  };
  const Candidate candidates[] = {{DockSide::kTop, at.y - client.top},
                                  {DockSide::kBottom, client.bottom - at.y},
                                  {DockSide::kLeft, at.x - client.left},
                                  {DockSide::kRight, client.right - at.x}};
  Candidate nearest = candidates[0];
  // The comparison is strict, so on a tie the earlier entry wins: top, bottom, left, right. A
  // point outside the client area has a negative distance to the side it has passed, so 10 pixels
  // above the top counts as -10 and beats any side not passed.
  for (const Candidate& c : candidates)
    if (c.distance < nearest.distance) nearest = c;
  return nearest.side;
}

void CFrameWnd::InitialUpdateFrame() {
  if (!m_pActiveDoc) return;
  // A copy: an initial update may create or destroy views.
  std::vector<CView*> views = m_pActiveDoc->Views();
  for (CView* view : views) view->OnInitialUpdate();
}

void CFrameWnd::OnUpdateCommand(CCmdUI& ui) {
  switch (ui.m_nID) {
    // The lowest bit of GetKeyState tells whether the lock is on, not whether the key is down.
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
      // The button is touched only when its state differs, which spares the control needless
      // messages at each idle pass.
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
      // A disabled indicator shows blank; an enabled one shows the text its handler set, or
      // failing that the pane's own indicator text.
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

// Asks for the state afresh, since an accelerator can arrive while button and menu still show an
// older one. False means disabled or unhandled. OnCommand comes before the exit command, so a
// derived frame can take that one over.
bool CFrameWnd::ExecuteCommand(UINT id) {
  CCmdUI ui(id);
  OnUpdateCommand(ui);
  if (!ui.m_enabled) return false;
  EndPrompt();  // the command's own texts, not the prompt of the button that gave it
  if (OnCommand(id)) return true;
  if (id == kAppExitCommand) {
    SendMessage(WM_CLOSE);
    return true;
  }
  return false;
}

// "Open a file\nOpen" gives the prompt "Open a file" here and the tip "Open" in CommandTip; a
// string without a break is all prompt and no tip.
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
  m_showingPrompt = true;
  CWnd* statusWnd = FromHandlePermanent(GetDlgItem(kStatusBarId));
  if (auto* status = dynamic_cast<CStatusBar*>(statusWnd)) status->SetPaneText(0, W(CommandPrompt(id)));
}

void CFrameWnd::EndPrompt() {
  if (!m_showingPrompt) return;
  // Must be cleared before UpdateCommandStates runs below, because an update handler that asks
  // IsShowingPrompt would otherwise still hold back its text.
  m_showingPrompt = false;
  CWnd* statusWnd = FromHandlePermanent(GetDlgItem(kStatusBarId));
  if (auto* status = dynamic_cast<CStatusBar*>(statusWnd)) status->SetPaneText(0, L"");
  UpdateCommandStates();  // the pane's own text at once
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
      // Windows reports a closed menu as flags of 0xFFFF together with a null menu handle.
      if (HIWORD(wParam) == 0xFFFF && lParam == 0) EndPrompt();  // the menu closed
      else ShowPrompt((HIWORD(wParam) & (MF_POPUP | MF_SEPARATOR)) ? 0 : LOWORD(wParam));
      break;
    case WM_EXITMENULOOP:
      EndPrompt();
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code == TTN_GETDISPINFOW) {
        // Tooltips of the toolbar: the command's string after its line break.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // Static because the tooltip control reads the text after this handler has returned. A
        // longer tip is cut to 127 characters and the closing zero.
        static wchar_t tip[128];
        CString text = CommandTip(static_cast<UINT>(header->idFrom));
        lstrcpynW(tip, W(text), 128);
        info->lpszText = tip;
        return 0;
      }
      if (header->code == TBN_HOTITEMCHANGE) {
        // The prompt of the button under the mouse, until the mouse leaves the buttons.
        auto* hot = reinterpret_cast<NMTBHOTITEM*>(lParam);
        if (hot->dwFlags & HICF_LEAVING) EndPrompt();
        else ShowPrompt(static_cast<UINT>(hot->idNew));
        return 0;
      }
      // The bar only reports where it was dropped; the frame picks the side, and DockControlBar
      // may refuse it, which leaves the layout as it was.
      if (header->code == kToolBarDropped && header->idFrom == kToolBarId) {
        if (CToolBar* bar = DockedToolBar())
          DockControlBar(*bar, SideNearest(reinterpret_cast<NMTOOLBARDROP*>(lParam)->screenPoint));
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
      // The message is not passed on, as the default handling would destroy the window even when
      // an override of OnClose chose to keep it.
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
