// Filling the object tree after an analysis, and the analysis worker body that ends with it.
#include <algorithm>
#include <utility>
#include <vector>

#include "browser/TreeItemTag.h"
#include "browser/win/LeftView.h"
#include "framework/win/WinText.h"
#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "shell/Mdf_RepairView.h"
#include "shell/ShellState.h"
#include "shell/TovanelDoc.h"

static_assert(sizeof(LPARAM) >= sizeof(int64_t), "the item data holds a tree item tag");

HTREEITEM CLeftView::InsertTreeItem(const ObjectTreeNode& node, const CString& caption, HTREEITEM parent,
                                    bool checkBox) {
  TVINSERTSTRUCTW insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM;
  insert.item.pszText = const_cast<wchar_t*>(W(caption));
  insert.item.lParam = static_cast<LPARAM>(EncodeTreeItemTag(node.kind, node.objectId));
  // The state image is given explicitly: 1 is an unchecked box, 0 no box at all, whatever the
  // control would give an item inserted under the current style.
  insert.item.state = INDEXTOSTATEIMAGEMASK(checkBox ? 1 : 0);
  insert.item.stateMask = TVIS_STATEIMAGEMASK;
  return GetTreeCtrl().InsertItem(&insert);
}

void CLeftView::ResetToProductRoot() {
  CTreeCtrl& tree = GetTreeCtrl();
  tree.DeleteAllItems();
  tree.ModifyStyle(0, TVS_HASLINES | TVS_LINESATROOT);
  m_rootItem = tree.InsertItem(kProductRootCaption, 1, 1, TVI_ROOT, TVI_FIRST);
}

void CLeftView::ResetToFileRoot(const CString& rootCaption) {
  CTreeCtrl& tree = GetTreeCtrl();
  tree.DeleteAllItems();
  tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  m_rootItem = tree.InsertItem(W(rootCaption), 1, 1, TVI_ROOT, TVI_FIRST);
}

void CLeftView::FillTree() {
  m_filling = true;
  CTreeCtrl& tree = GetTreeCtrl();
  g_TableHandles.RemoveAll();
  m_rootItem = tree.GetRootItem();
  ObjectTreeNode model = BuildObjectTree(tree.GetItemText(m_rootItem));
  std::vector<std::pair<int, HTREEITEM>> listed;

  // The items that count for saving get check boxes: the style is on while they are inserted.
  tree.ModifyStyle(0, TVS_CHECKBOXES | TVS_HASLINES | TVS_LINESATROOT);
  tree.SetItemState(m_rootItem, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
  listed.emplace_back(model.listOrder, m_rootItem);

  const ObjectTreeNode& tables = model.children[0];
  m_tablesItem = InsertTreeItem(tables, CString("Tables"), m_rootItem, true);
  listed.emplace_back(tables.listOrder, m_tablesItem);
  tree.Expand(m_rootItem, TVE_EXPAND);
  std::vector<HTREEITEM> tableItems;
  for (const ObjectTreeNode& table : tables.children) {
    tableItems.push_back(InsertTreeItem(table, table.caption, m_tablesItem, true));
    listed.emplace_back(table.listOrder, tableItems.back());
  }
  tree.SetItemText(m_tablesItem, W(tables.caption));

  const ObjectTreeNode& programmability = model.children[1];
  m_programmabilityItem = InsertTreeItem(programmability, CString("Programmability"), m_rootItem, true);
  HTREEITEM* folders[] = {&m_proceduresItem, &m_functionsItem, &m_triggersItem, &m_viewsItem};
  const char* words[] = {"Procedures", "Functions", "Triggers", "Views"};
  for (int i = 0; i < 4; ++i)
    *folders[i] = InsertTreeItem(programmability.children[i], CString(words[i]), m_programmabilityItem, true);
  for (int i = 0; i < 4; ++i) {
    const ObjectTreeNode& folder = programmability.children[i];
    for (const ObjectTreeNode& module : folder.children)
      listed.emplace_back(module.listOrder, InsertTreeItem(module, module.caption, *folders[i], true));
    tree.SetItemText(*folders[i], W(folder.caption));
    listed.emplace_back(folder.listOrder, *folders[i]);
  }
  listed.emplace_back(programmability.listOrder, m_programmabilityItem);
  tree.Expand(m_programmabilityItem, TVE_TOGGLE);

  // From here on items carry no check box.
  tree.ModifyStyle(TVS_CHECKBOXES, 0);
  HTREEITEM* tableFolders[] = {nullptr, &m_primaryKeysItem, &m_uniqueKeysItem, &m_foreignKeysItem, &m_indexesItem,
                               &m_constraintsItem};
  const char* folderWords[] = {"Columns", "Primary Keys", "Unique Keys", "Foreign Keys", "Indexes", "Constraints"};
  for (size_t t = 0; t < tables.children.size(); ++t) {
    const ObjectTreeNode& table = tables.children[t];
    HTREEITEM folderItems[6];
    for (int f = 0; f < 6; ++f) {
      folderItems[f] = InsertTreeItem(table.children[f], CString(folderWords[f]), tableItems[t], false);
      if (tableFolders[f]) *tableFolders[f] = folderItems[f];
    }
    // Filled in the order columns, keys and indexes, foreign keys, constraints, unique keys.
    for (int f : {0, 1, 4, 3, 5, 2}) {
      const ObjectTreeNode& folder = table.children[f];
      for (const ObjectTreeNode& item : folder.children) InsertTreeItem(item, item.caption, folderItems[f], false);
      tree.SetItemText(folderItems[f], W(folder.caption));
    }
  }

  tree.SortChildren(m_tablesItem);
  for (HTREEITEM* folder : folders) tree.SortChildren(*folder);
  tree.Expand(m_tablesItem, TVE_EXPAND);

  std::sort(listed.begin(), listed.end());
  for (const auto& [order, item] : listed) g_TableHandles.AddTail(_TableHandle{item});
  m_filling = false;
}

void CLeftView::AnalyseAndFillTree(CTovanelDoc* doc) {
  CMdf_Repair reader;
  reader.SetHost(doc->m_pMdfView);
  reader.CheckFileVersion();
  CLeftView* view = doc->m_pLeftView;
  if (!view) return;
  if (!g_Is2000 && !g_Is2005 && !g_Is2008) {
    view->ResetToProductRoot();
    return;
  }
  view->ResetToFileRoot(g_MdfPath);
  view->FillTree();
  CTreeCtrl& tree = view->GetTreeCtrl();
  tree.SelectItem(view->m_rootItem);
  // Selecting a root caption wider than the pane scrolls the tree sideways, and under Wine the scroll
  // is not painted: the boxes would show where a click no longer lands. The whole tree is painted anew.
  tree.RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

unsigned CLeftView::AnalysisThreadProc(void* document) {
  auto* doc = static_cast<CTovanelDoc*>(document);
  try {
    AnalyseAndFillTree(doc);
  } catch (const CFileException& e) {
    // The reader reports its own read failures; one that still escapes ends this analysis, never the
    // program.
    g_AnalysisRunning = 0;
    if (doc && doc->m_pMdfView)
      doc->m_pMdfView->ShowMessage(CString::Format("The data file could not be read (system error %ld).", e.m_lOsError));
  }
  g_pViewAnalysisThread = nullptr;
  return 1;
}
