// CLeftView: the left pane, the object tree. At start it holds the product-name root only; after an
// analysis it holds the file's tables with their columns, keys, indexes and constraints, and the
// programmability objects (browser/ObjectTreeModel.h says which items and captions). The items that count
// for saving carry check boxes; a click checks them, shows a table's records (loaded by the record
// worker) or an object's definition in the list pane, or shows the picture pane.
//
// Threads: FillTree and the analysis body run on an analysis worker, the record loading on the record
// worker; both change the tree and the list only through the controls' synchronous messages. Everything
// else runs on the user-interface thread.
#pragma once

#include <atomic>

#include "browser/ObjectTreeModel.h"
#include "framework/List.h"
#include "framework/win/ProgressCtrl.h"
#include "framework/win/TreeView.h"

class CListCtrl;
class CTovanelDoc;

// One tree item whose check box counts for saving.
struct _TableHandle {
  HTREEITEM m_hItem = nullptr;
};
// The items with a check box, in the order the fill adds them: the root, Tables, the tables (catalogue
// order), the programmability objects (catalogue order), Procedures, Functions, Triggers, Views and
// Programmability. Filled by FillTree; emptied by Open and a confirmed Stop (the frame's commands).
extern CList<_TableHandle> g_TableHandles;
// The tree item whose content the list pane shows; null at start and after Open.
extern HTREEITEM g_LastShownItem;

class CLeftView;
// The record worker's parameter: the view and the clicked table's object id, fixed when the worker is
// made (the tree's selection may move on while the worker starts).
struct RecordLoad {
  CLeftView* view;
  int64_t tableId;
};

class CLeftView : public CTreeView {
 public:
  static const CRuntimeClass classCLeftView;

  // Lines, lines at the root and the product-name root; starts timer 1 (the start-up analysis).
  void OnInitialUpdate() override;

  // --- Analysis (either analysis worker) ---
  // The analysis of the open data file g_MdfFile and the tree after it, shared by the tree view's
  // start-up worker and the main frame's worker after Open: the version check with the reader view of
  // doc as host (and with it the whole analysis); then, for a refused file, the tree reset to the
  // product-name root; for an accepted one, the tree reset to a root captioned g_MdfPath, FillTree, and
  // the root selected. Runs on the worker; the caller clears its own thread reference afterwards.
  static void AnalyseAndFillTree(CTovanelDoc* doc);
  // The start-up worker's procedure (param: the CTovanelDoc): AnalyseAndFillTree, then clears
  // g_pViewAnalysisThread. Returns 1.
  static unsigned AnalysisThreadProc(void* document);
  // Empties the tree and inserts the product-name root "Velrano for Sql Server" (the frame's worker does
  // this before the version check, so that only that root shows while the file is read).
  void ResetToProductRoot();
  // Empties the tree and inserts the root captioned rootCaption, with expand buttons.
  void ResetToFileRoot(const CString& rootCaption);
  // Builds the whole tree under the root from the catalogue lists and fills g_TableHandles (emptying
  // it first). The tree must hold the root only. Check-box clicks are ignored while it runs.
  void FillTree();
  bool IsFilling() const { return m_filling; }

  // --- Check boxes (user-interface thread) ---
  // A click on item's check box: checks or unchecks it with the listed items below it, re-evaluates
  // the items above it and their bold marks, and sets g_SaveEnabled.
  void OnCheckBoxClick(HTREEITEM item);
  // The rules of a click, without the redraw around them.
  void ApplyCheckBoxClick(HTREEITEM item);
  void CheckTreeItem(HTREEITEM item);
  void UncheckTreeItem(HTREEITEM item);
  void CheckSubtree(HTREEITEM item);
  void UncheckSubtreeAndAncestors(HTREEITEM item);
  void UpdateAncestorChecks(HTREEITEM item);
  BOOL AllChildrenChecked(HTREEITEM item);
  void UpdateAncestorBold(HTREEITEM item);
  BOOL AnyChildBold(HTREEITEM item);
  // Listed in g_TableHandles.
  bool IsListed(HTREEITEM item) const;
  // State image 1 (an item without a check box never counts as unchecked).
  bool IsUnchecked(HTREEITEM item);
  bool IsBold(HTREEITEM item);

  // --- Clicks (user-interface thread) ---
  // WM_LBUTTONDOWN at point (client coordinates); true when the click goes on to the control.
  bool OnLButtonDown(UINT flags, POINT point);
  // The same for a hit-tested item and the hit flags.
  bool OnItemClick(HTREEITEM item, UINT hitFlags);
  // Hides the list and shows the picture pane.
  void ShowMessagePane();
  // Shows the list pane and, unless item is shown already or records load, starts the record worker
  // for item's table after the pause. A click on another table queued during the pause takes over: this
  // load does not start, and that click starts its own.
  void StartShowTableRecords(HTREEITEM item);

  // --- Record loading (record worker) ---
  // The record worker's procedure; param is a RecordLoad made by StartShowTableRecords (and deleted
  // here): ShowTableRecords for its table, then clears g_pRecordThread.
  static unsigned RecordThreadProc(void* param);
  // Loads the records of the table captioned tableCaption ("Orders(830)") into the list, with timer 2
  // animating the progress bar; clears g_InsertionRunning at its end. The rows reach the list in
  // batches. A data-file failure ends the load (the rows shown stay) and is reported once the worker has
  // ended; it never ends the process.
  void ShowTableRecords(int64_t tableId);

  // --- Definition previews (user-interface thread) ---
  void ShowObjectDefinition(HTREEITEM item);
  void ShowDefinitionText(int32_t objectId);
  void ShowKeyDefinition(HTREEITEM item);

  // --- Saving (browser/win/LeftViewSaving.cpp, user-interface thread) ---
  // The Save command's choice: g_SaveAll and g_CheckedObjects from the checks, then the folder browser;
  // g_SavePathChosen is 1 afterwards exactly when g_SavePath names an output folder made for this saving.
  void ChooseSavingPath();
  // Refills g_CheckedObjects from the checked items of g_TableHandles; 1 when the whole database is to
  // be saved (the list left empty), 2 when only the checked items are.
  int CollectCheckedObjects();

  // The list of the document's list pane, or null before it exists.
  CListCtrl* ListControl();

  HTREEITEM m_rootItem = nullptr;
  HTREEITEM m_tablesItem = nullptr;
  HTREEITEM m_programmabilityItem = nullptr;
  HTREEITEM m_proceduresItem = nullptr;
  HTREEITEM m_functionsItem = nullptr;
  HTREEITEM m_triggersItem = nullptr;
  HTREEITEM m_viewsItem = nullptr;
  // The per-table folders of the table filled last.
  HTREEITEM m_primaryKeysItem = nullptr;
  HTREEITEM m_uniqueKeysItem = nullptr;
  HTREEITEM m_foreignKeysItem = nullptr;
  HTREEITEM m_indexesItem = nullptr;
  HTREEITEM m_constraintsItem = nullptr;

  // The root's caption while no file is analysed.
  static constexpr const wchar_t* kProductRootCaption = L"Velrano for Sql Server";
  static constexpr UINT_PTR kStartupTimer = 1;  // 1000 ms until g_StartFromDialog is seen
  static constexpr UINT kStartupTimerMs = 1000;
  static constexpr UINT_PTR kRecordTimer = 2;   // animates the bar while a record worker runs
  static constexpr UINT kRecordTimerMs = 50;

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(CREATESTRUCTW* cs);
  void OnTimer(UINT_PTR id);

 private:
  // Sent by the record worker: start (wParam 1) or stop (0) timer 2. A worker may not set the timer of a
  // window of another thread.
  static constexpr UINT kSetRecordTimerMessage = WM_APP + 20;
  // Posted by the record worker when the data file failed: wParam is the system error code.
  static constexpr UINT kRecordFileFailureMessage = WM_APP + 21;
  // Posted by the record worker: a batch of rows for the list (browser/win/ListRowBatch.h).
  static constexpr UINT kRowBatchMessage = WM_APP + 22;

  // Inserts caption as the last child of parent, with an unchecked check box or with none, tagged with
  // node's kind and object id (browser/TreeItemTag.h).
  HTREEITEM InsertTreeItem(const ObjectTreeNode& node, const CString& caption, HTREEITEM parent, bool checkBox);
  // The table item a load would start for if the left click at point were dispatched now, or null.
  HTREEITEM TableClickTarget(POINT point);
  // Sets item's state image (1 unchecked, 2 checked) and bold mark if it is listed.
  void SetListedState(HTREEITEM item, int stateImage, bool bold);
  void ShowPreview(const struct ListPreview& preview);
  // The main frame's right pane: shows view id (list or picture pane).
  void ShowRightPane(bool list);
  void ReportFileFailure(long osError);
  // One step of the bar while records load (timer 2, or a batch of rows when a tick is due): up by 1,
  // and back to 0 after 100. tick is the tick count the step stands for.
  void StepRecordProgress(DWORD tick);
  // The steps of the bar that are due by now, painted at once (view: the CLeftView); called while a
  // batch of rows goes in and after it.
  static void StepDueRecordProgress(void* view);

  std::atomic<bool> m_filling{false};
  DWORD m_lastProgressStep = 0;  // tick count of the bar's last step (user-interface thread)
};
