/*
 * Ties the list pane to its document and keeps its list as large as the view. Creation stores the
 * view in the document, the first update styles, hides and sizes the list, and later size messages
 * resize it. OnSize does nothing while the list has no window, so a size message may come before
 * DoDataExchange has bound it.
 */
#include "browser/win/TovanelView.h"

#include "framework/win/Dialog.h"
#include "framework/win/FrameWnd.h"
#include "res/resource.h"
#include "shell/TovanelDoc.h"

const CRuntimeClass CTovanelView::classCTovanelView = MakeRuntimeClass<CTovanelView>(L"CTovanelView");

CTovanelView::CTovanelView() : CFormView(IDD_TOVANEL_FORM) {}

int CTovanelView::OnCreate(CREATESTRUCTW* cs) {
  // A -1 from the default handling is passed on, which makes the window's creation fail before the
  // document learns of this view.
  if (Default(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) return -1;
  if (auto* doc = dynamic_cast<CTovanelDoc*>(GetDocument())) doc->m_pListView = this;
  return 0;
}

void CTovanelView::DoDataExchange() { BindControl(m_hWnd, IDC_RECORD_LIST, m_list); }

void CTovanelView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  // The frame lays itself out again, so that the view has its pane's size before the list takes it.
  HWND frame = ::GetAncestor(m_hWnd, GA_ROOT);
  if (auto* frameWnd = dynamic_cast<CFrameWnd*>(FromHandlePermanent(frame))) frameWnd->RecalcLayout();
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  m_list.ShowWindow(SW_HIDE);
  RECT client;
  GetClientRect(&client);
  // A layout that leaves the pane's size unchanged sends no WM_SIZE, so the list is sized here as
  // well.
  OnSize(client.right, client.bottom);
}

void CTovanelView::OnSize(int width, int height) {
  if (m_list.m_hWnd) m_list.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CTovanelView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
    case WM_SIZE: {
      LRESULT result = Default(msg, wParam, lParam);
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return result;
    }
  }
  return CFormView::OnMessage(msg, wParam, lParam);
}
