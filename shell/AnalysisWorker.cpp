// The analysis worker that Open starts: the tree back to the product root, then the analysis and the
// tree after it as the tree view does them (the version check runs the whole analysis for a supported
// file; an accepted file gets the object tree under its path, a refused one only the product root).
#include "browser/win/LeftView.h"
#include "framework/win/MessageBox.h"
#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "shell/MainFrame.h"
#include "shell/Mdf_RepairView.h"
#include "shell/ShellState.h"
#include "shell/TovanelDoc.h"

unsigned CMainFrame::AnalysisThreadProc(void* param) {
  auto* doc = static_cast<CTovanelDoc*>(param);
  if (!doc || !doc->m_pLeftView) {
    g_AnalysisRunning = 0;
    g_pAnalysisThread = nullptr;
    return 1;
  }
  HWND frame = ::GetAncestor(doc->m_pLeftView->m_hWnd, GA_ROOT);
  // Only the product root shows while the file is read.
  doc->m_pLeftView->ResetToProductRoot();
  try {
    CLeftView::AnalyseAndFillTree(doc);
  } catch (const CFileException& e) {
    // The reader reports its own read failures; one that still escapes ends this analysis, never the
    // program. The tree keeps what it shows.
    g_AnalysisRunning = 0;
    if (doc->m_pMdfView)
      doc->m_pMdfView->ShowMessage(CString::Format("The data file could not be read (system error %ld).", e.m_lOsError));
  }
  g_pAnalysisThread = nullptr;
  // The commands' states follow at the frame's next idle time; a message makes sure there is one.
  ::PostMessageW(frame, WM_NULL, 0, 0);
  return 1;
}
