/*
 * Lets one splitter pane hold several views by tracking each view's pane, each pane's shown view
 * and each view's window. AddView and ShowView both take the control id from the shown view and
 * hide it before ShowViewInPane records and reveals the next.
 */
#include "shell/MultiViewSplitter.h"

int MX_CMultiViewSplitter::AddView(const CRuntimeClass* viewClass, CCreateContext* context) {
  int shownId = 0;
  CWnd* shown = GetCurrentView(0, 1, &shownId);
  if (shown) {
    shown->SetDlgCtrlID(0);
    shown->ShowWindow(SW_HIDE);
  }
  if (!CreateView(0, 1, viewClass, SIZE{10, 10}, context)) {
    // Gives the old view its id and visibility back; m_nextViewId has not moved, so a failed add
    // uses up no id.
    if (shown) ShowViewInPane(0, 1, shownId);
    return -1;
  }
  int id = m_nextViewId;
  m_viewPane[id] = PackPane(0, 1);
  m_viewWnd[id] = GetPane(0, 1);
  ShowViewInPane(0, 1, id);
  RedrawWindow(RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  ++m_nextViewId;
  return id;
}

BOOL MX_CMultiViewSplitter::ShowView(int id) {
  CWnd* view = GetView(id);
  if (!view) return FALSE;
  int row = 0, column = 0;
  GetViewPane(id, &row, &column);
  int shownId = 0;
  if (CWnd* shown = GetCurrentView(row, column, &shownId)) {
    shown->SetDlgCtrlID(0);
    shown->ShowWindow(SW_HIDE);
  }
  ShowViewInPane(row, column, id);
  RecalcLayout();
  return TRUE;
}

CWnd* MX_CMultiViewSplitter::GetView(int id) const {
  auto found = m_viewWnd.find(id);
  return found == m_viewWnd.end() ? nullptr : found->second;
}

CWnd* MX_CMultiViewSplitter::GetCurrentView(int row, int column, int* id) const {
  auto found = m_paneView.find(PackPane(row, column));
  if (found == m_paneView.end()) return nullptr;
  if (id) *id = found->second;
  return GetView(found->second);
}

void MX_CMultiViewSplitter::ShowViewInPane(int row, int column, int id) {
  m_paneView[PackPane(row, column)] = id;
  if (CWnd* view = GetView(id)) {
    view->SetDlgCtrlID(IdFromRowCol(row, column));
    view->ShowWindow(SW_SHOW);
  }
}

void MX_CMultiViewSplitter::GetViewPane(int id, int* row, int* column) const {
  auto found = m_viewPane.find(id);
  if (found == m_viewPane.end()) return;
  // Signed 16-bit halves of the packed value.
  if (row) *row = static_cast<short>(found->second & 0xFFFF);
  // PackPane(0, 1) is 0x00010000: the low half gives row 0, the high half column 1. The shift is
  // done unsigned so that no sign bits enter from above.
  if (column) *column = static_cast<short>((static_cast<unsigned>(found->second) >> 16) & 0xFFFF);
}
