#include "shell/ViewCalls.h"

#include <vector>

#include "browser/win/LeftView.h"
#include "browser/win/LeftViewSaving.h"
#include "export/win/FileSaving.h"
#include "framework/win/Wnd.h"

void ForgetTreeItems() {
  g_TableHandles.RemoveAll();
  g_LastShownItem = nullptr;
}

void ChooseSavingPath(CLeftView& view) {
  std::vector<HTREEITEM> registered;
  for (const _TableHandle& handle : g_TableHandles) registered.push_back(handle.m_hItem);
  HWND owner = ::GetAncestor(view.m_hWnd, GA_ROOT);
  ChooseSavingPathFromTree(owner, view.GetTreeCtrl(), view.m_programmabilityItem, registered);
}

void RunSavingDialog(HWND parent) {
  CWnd* parentWnd = CWnd::FromHandlePermanent(parent);
  CFileSaving dialog(parentWnd);
  dialog.DoModal();
}
