// The analysis worker that Open starts: the tree back to the product root, the version check (which
// runs the whole analysis for a supported file), then the object tree under the file-path root.
#include "browser/win/LeftView.h"
#include "framework/win/MessageBox.h"
#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "shell/MainFrame.h"
#include "shell/Mdf_RepairView.h"
#include "shell/ShellState.h"
#include "shell/TovanelDoc.h"
#include "shell/ViewCalls.h"

namespace {
// Replaces the tree's items by one root captioned text (image 1), with the given styles added.
HTREEITEM ResetTreeToRoot(CTreeCtrl& tree, DWORD styles, const wchar_t* text) {
  tree.DeleteAllItems();
  tree.ModifyStyle(0, styles);
  return tree.InsertItem(text, 1, 1, TVI_ROOT, TVI_FIRST);
}
}  // namespace

unsigned CMainFrame::AnalysisThreadProc(void* param) {
  auto* doc = static_cast<CTovanelDoc*>(param);
  if (!doc || !doc->m_pLeftView) {
    g_AnalysisRunning = 0;
    return 1;
  }
  CTreeCtrl& tree = doc->m_pLeftView->GetTreeCtrl();
  ResetTreeToRoot(tree, TVS_HASLINES | TVS_LINESATROOT, L"Velrano for Sql Server");
  try {
    CMdf_Repair reader;
    reader.SetHost(doc->m_pMdfView);
    reader.CheckFileVersion();
  } catch (const CFileException& e) {
    // The reader reports its own read failures; whatever still escapes ends this analysis, not the program.
    g_AnalysisRunning = 0;
    if (doc->m_pMdfView)
      doc->m_pMdfView->ShowMessage(CString::Format("The data file could not be read (system error %ld).", e.m_lOsError));
  }
  WorkerSafePoint();
  if (!g_Is2000 && !g_Is2005 && !g_Is2008) {
    ResetTreeToRoot(tree, TVS_HASLINES | TVS_LINESATROOT, L"Velrano for Sql Server");
  } else {
    HTREEITEM root = ResetTreeToRoot(tree, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, W(g_MdfPath));
    try {
      FillObjectTree(*doc->m_pLeftView);
    } catch (const CFileException&) {
      // The fill reads lists only; a read failure of a later addition leaves the tree as far as it got.
    }
    tree.SelectItem(root);
  }
  g_pAnalysisThread = nullptr;
  // The commands' states follow at the frame's next idle time; a message makes sure there is one.
  ::PostMessageW(::GetAncestor(tree.m_hWnd, GA_ROOT), WM_NULL, 0, 0);
  return 1;
}
