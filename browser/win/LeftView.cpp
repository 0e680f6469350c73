#include "browser/win/LeftView.h"

#include "shell/TovanelDoc.h"

const CRuntimeClass CLeftView::classCLeftView = MakeRuntimeClass<CLeftView>(L"CLeftView");

int CLeftView::OnCreate(CREATESTRUCTW* cs) {
  if (Default(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) return -1;
  if (auto* doc = dynamic_cast<CTovanelDoc*>(GetDocument())) doc->m_pLeftView = this;
  return 0;
}

void CLeftView::OnInitialUpdate() {
  CTreeView::OnInitialUpdate();
  CTreeCtrl& tree = GetTreeCtrl();
  tree.ModifyStyle(0, TVS_HASLINES | TVS_LINESATROOT);
  m_rootItem = tree.InsertItem(L"Velrano for Sql Server", TVI_ROOT, TVI_FIRST);
}

LRESULT CLeftView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
  return CTreeView::OnMessage(msg, wParam, lParam);
}
