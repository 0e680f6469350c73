// The definition previews: a key's, index's or constraint's statement, or a module's text, in the list.
#include "browser/DdlPreview.h"
#include "browser/TreeItemTag.h"
#include "browser/win/LeftView.h"
#include "browser/win/ListGridSink.h"
#include "framework/win/MessageBox.h"
#include "platform/File64.h"
#include "reader/Catalogue.h"
#include "shell/ShellState.h"

// The change kind decides what becomes of the rows already in the list: kNothing leaves them as
// they are, kEmptied only clears them, and kShown replaces them with one column holding a line of
// the preview per row.
void CLeftView::ShowPreview(const ListPreview& preview) {
  CListCtrl* list = ListControl();
  if (!list) return;
  CListGridSink grid(*list);
  switch (preview.change) {
    case ListPreview::Change::kNothing:
      return;
    case ListPreview::Change::kEmptied:
      grid.Clear();
      return;
    case ListPreview::Change::kShown:
      grid.Clear();
      grid.AddColumn(preview.columnCaption, kPreviewColumnWidth);
      for (size_t i = 0; i < preview.rows.size(); ++i) {
        grid.InsertRow(static_cast<int>(i));
        grid.SetCell(static_cast<int>(i), 0, preview.rows[i]);
      }
      return;
  }
}

void CLeftView::ShowObjectDefinition(HTREEITEM item) {
  if (CListCtrl* list = ListControl()) list->ShowWindow(SW_SHOW);
  // Set before the lookup, so the item counts as shown even when no object matches or the read
  // fails.
  g_LastShownItem = item;
  // By the item's object id: a module outside dbo is captioned schema.name, and two schemas may hold
  // modules of one name.
  int64_t objectId = DecodeTreeItemTag(GetTreeCtrl().GetItemData(item)).objectId;
  // An id that matches no entry falls out of the loop, and the list keeps its earlier rows.
  for (const _SYSOBJECTS& o : g_AllObjects)
    if (o.m_objectId == objectId) {
      ShowDefinitionText(static_cast<int32_t>(o.m_objectId));
      return;
    }
}

void CLeftView::ShowDefinitionText(int32_t objectId) {
  try {
    // The preview is built before ShowPreview is entered, so a read failure there leaves the list
    // untouched. This runs on the user-interface thread, so the failure is reported directly, not
    // posted as the record worker does.
    ShowPreview(ModuleDefinitionPreview(objectId));
  } catch (const CFileException& e) {
    ReportFileFailure(e.m_lOsError);
  }
}

void CLeftView::ShowKeyDefinition(HTREEITEM item) {
  if (CListCtrl* list = ListControl()) list->ShowWindow(SW_SHOW);
  g_LastShownItem = item;
  CTreeCtrl& tree = GetTreeCtrl();
  // A key sits two levels below its table, for example key, then its "Primary Keys" folder, then
  // the table. The table's id comes from its tag; a missing parent gives an empty folder caption
  // or table id 0.
  HTREEITEM folder = tree.GetParentItem(item);
  HTREEITEM table = folder ? tree.GetParentItem(folder) : nullptr;
  CString folderCaption = folder ? tree.GetItemText(folder) : CString();
  int64_t tableId = table ? DecodeTreeItemTag(tree.GetItemData(table)).objectId : 0;
  try {
    ShowPreview(KeyDefinitionPreview(tree.GetItemText(item), folderCaption, tableId));
  } catch (const CFileException& e) {
    ReportFileFailure(e.m_lOsError);
  }
}
