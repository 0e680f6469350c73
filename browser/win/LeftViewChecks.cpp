// Check boxes of the object tree: a click checks or unchecks an item with the listed items below it,
// re-evaluates the items above it, and marks in bold what is checked or holds checked items.
#include "browser/win/LeftView.h"
#include "shell/ShellState.h"

namespace {
constexpr int kUnchecked = 1;
constexpr int kChecked = 2;
}  // namespace

bool CLeftView::IsListed(HTREEITEM item) const {
  for (const _TableHandle& h : g_TableHandles)
    if (h.m_hItem == item) return true;
  return false;
}

bool CLeftView::IsUnchecked(HTREEITEM item) {
  return ((GetTreeCtrl().GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) & 3) == kUnchecked;
}

bool CLeftView::IsBold(HTREEITEM item) { return (GetTreeCtrl().GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0; }

void CLeftView::SetListedState(HTREEITEM item, int stateImage, bool bold) {
  if (!IsListed(item)) return;
  CTreeCtrl& tree = GetTreeCtrl();
  // One change of both bits, and none when they are already so: each change makes the control lay
  // out and repaint the item.
  const UINT mask = TVIS_STATEIMAGEMASK | TVIS_BOLD;
  UINT wanted = INDEXTOSTATEIMAGEMASK(stateImage) | (bold ? TVIS_BOLD : 0);
  if ((tree.GetItemState(item, mask) & mask) != wanted) tree.SetItemState(item, wanted, mask);
}

void CLeftView::CheckTreeItem(HTREEITEM item) { SetListedState(item, kChecked, true); }
void CLeftView::UncheckTreeItem(HTREEITEM item) { SetListedState(item, kUnchecked, false); }

void CLeftView::CheckSubtree(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) {
    SetListedState(child, kChecked, true);
    CheckSubtree(child);
  }
}

void CLeftView::UncheckSubtreeAndAncestors(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) {
    SetListedState(child, kUnchecked, false);
    UncheckSubtreeAndAncestors(child);
  }
  for (HTREEITEM up = tree.GetParentItem(item); up; up = tree.GetParentItem(up)) SetListedState(up, kUnchecked, false);
}

BOOL CLeftView::AllChildrenChecked(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
    if (IsUnchecked(child)) return FALSE;
  return TRUE;
}

void CLeftView::UpdateAncestorChecks(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM up = tree.GetParentItem(item); up; up = tree.GetParentItem(up)) {
    if (AllChildrenChecked(up)) SetListedState(up, kChecked, true);
    else SetListedState(up, kUnchecked, false);
  }
}

BOOL CLeftView::AnyChildBold(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
    if (IsBold(child)) return TRUE;
  return FALSE;
}

void CLeftView::UpdateAncestorBold(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM up = tree.GetParentItem(item); up; up = tree.GetParentItem(up)) {
    UINT bold = AnyChildBold(up) ? TVIS_BOLD : 0;
    if ((tree.GetItemState(up, TVIS_BOLD) & TVIS_BOLD) != bold) tree.SetItemState(up, bold, TVIS_BOLD);
  }
}

void CLeftView::OnCheckBoxClick(HTREEITEM item) {
  // The whole cascade with the tree's redraw off, painted once at its end: item by item, the control
  // laid out and painted each change, and a root click took seconds under Wine, while further clicks
  // waited unseen behind it. Painted before the next click is taken, so that each click acts on the
  // states the user sees.
  CTreeCtrl& tree = GetTreeCtrl();
  tree.SetRedraw(FALSE);
  ApplyCheckBoxClick(item);
  tree.SetRedraw(TRUE);
  tree.RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CLeftView::ApplyCheckBoxClick(HTREEITEM item) {
  if (IsUnchecked(item)) {
    CheckTreeItem(item);
    CheckSubtree(item);
  } else {
    UncheckTreeItem(item);
    UncheckSubtreeAndAncestors(item);
  }
  int anyChecked = 0;
  for (const _TableHandle& h : g_TableHandles)
    if (!IsUnchecked(h.m_hItem)) anyChecked = 1;
  g_SaveEnabled = anyChecked;
  UpdateAncestorChecks(item);
  UpdateAncestorBold(item);
}
