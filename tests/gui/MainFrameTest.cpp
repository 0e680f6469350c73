// The main window as the program builds it: toolbar, status bar and progress bar, the splitter with
// the tree on the left and the four right-pane views, the command states of the idle update.
#include <gtest/gtest.h>

#include "browser/win/LeftView.h"
#include "browser/win/TovanelView.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/MessageDisplay.h"
#include "shell/Mdf_RepairView.h"
#include "shell/ShellState.h"
#include "shell/TovanelDoc.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

// Each test gets a real CMainFrame over a document that the fixture owns, built on the test's own
// thread. Nothing dispatches messages between statements, so SetUp and the tests call PumpFor or
// PumpUntil where the windows need time to react. The run flags are process-wide globals that
// UpdateCommandStates turns into pane texts and button states. Tests set them directly instead of
// starting workers, and TearDown has to clear them for the next test.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    // Filled in before LoadFrame, because the views are created inside that call and record
    // themselves in this document.
    m_context.m_pCurrentDoc = &m_doc;
    m_context.m_pNewViewClass = &CLeftView::classCLeftView;
    m_frame = new CMainFrame;
    ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, &m_context));
    m_frame->InitialUpdateFrame();
    m_frame->MoveWindow(0, 0, 1000, 700);
    m_frame->ShowWindow(SW_SHOW);
    PumpFor(30);
  }
  void TearDown() override {
    // TearDown also runs when the ASSERT in SetUp fails; the handle test covers a frame that never
    // got its window.
    if (m_frame && m_frame->m_hWnd) m_frame->DestroyWindow();  // the frame deletes itself
    g_AnalysisRunning = g_InsertionRunning = g_SaveEnabled = 0;
  }
  MX_CMultiViewSplitter& Splitter() { return m_frame->m_splitter; }
  // (control id, visible) of the four right-pane views.
  std::vector<std::pair<int, bool>> RightPaneState() {
    std::vector<std::pair<int, bool>> state;
    for (int id = 1; id <= 4; ++id) {
      CWnd* view = Splitter().GetView(id);
      // A missing view gives {-1, false}, which cannot be mistaken for a hidden view's {0, false}.
      state.emplace_back(view ? view->GetDlgCtrlID() : -1, view && view->IsWindowVisible());
    }
    return state;
  }

  // As a member the document outlives the frame: TearDown destroys the windows first, and the
  // views still have their document while they go.
  CTovanelDoc m_doc;
  CCreateContext m_context;
  CMainFrame* m_frame = nullptr;
};

TEST_F(MainFrameTest, RightPaneShowsThePicturePaneAndHidesTheOtherViews) {
  EXPECT_EQ(m_frame->m_listViewId, 1);
  EXPECT_EQ(m_frame->m_messageViewId, 2);
  EXPECT_EQ(m_frame->m_aboutViewId, 3);
  EXPECT_EQ(m_frame->m_readerViewId, 4);
  int shown = 0;
  // The id comes back through the last argument. It starts at 0, which none of the four views has,
  // so a call that leaves it alone fails the next check.
  CWnd* current = Splitter().GetCurrentView(0, 1, &shown);
  EXPECT_EQ(shown, m_frame->m_messageViewId);
  EXPECT_NE(dynamic_cast<MessageDisplay*>(current), nullptr);
  // Listed in id order 1 to 4. Only view 2 carries the control id of pane (0, 1); the hidden ones
  // have 0, so a lookup by the pane's id can find just the shown view.
  std::vector<std::pair<int, bool>> expected = {{0, false}, {Splitter().IdFromRowCol(0, 1), true}, {0, false}, {0, false}};
  EXPECT_EQ(RightPaneState(), expected);

  // The views recorded themselves in the document while they were created.
  EXPECT_EQ(m_doc.m_pLeftView, Splitter().GetPane(0, 0));
  EXPECT_EQ(static_cast<CWnd*>(m_doc.m_pListView), Splitter().GetView(m_frame->m_listViewId));
  EXPECT_EQ(static_cast<CWnd*>(m_doc.m_pMdfView), Splitter().GetView(m_frame->m_readerViewId));
  // The picture pane shows bitmap 136 in its picture control.
  auto* picture = dynamic_cast<MessageDisplay*>(current);
  // The EXPECT on the same cast above does not stop the test, so this ASSERT guards the
  // dereference below.
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->m_picture.GetBitmap(), nullptr);
}

TEST_F(MainFrameTest, TreeOnTheLeftHoldsTheProductRootAndIs210PixelsWide) {
  ASSERT_NE(m_doc.m_pLeftView, nullptr);
  RECT r;
  m_doc.m_pLeftView->GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 210);
  CTreeCtrl& tree = m_doc.m_pLeftView->GetTreeCtrl();
  EXPECT_EQ(tree.GetCount(), 1u);
  EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), CString("Velrano for Sql Server"));
  EXPECT_TRUE(tree.GetStyle() & TVS_HASLINES);
  EXPECT_TRUE(tree.GetStyle() & TVS_LINESATROOT);
  // The tree is the frame's active view: it takes the keyboard focus with the frame.
  EXPECT_EQ(m_frame->GetActiveView(), m_doc.m_pLeftView);
  // Sent rather than posted, so the frame's handler has finished before GetFocus reads this
  // thread's focus.
  m_frame->SendMessage(WM_SETFOCUS);
  EXPECT_EQ(::GetFocus(), m_doc.m_pLeftView->m_hWnd);
}

TEST_F(MainFrameTest, ProgressBarIsAHiddenChildOfTheStatusBarFrom200To500) {
  ASSERT_EQ(g_pProgress, &m_frame->m_progress);
  EXPECT_EQ(m_frame->m_progress.GetParent(), m_frame->m_statusBar.m_hWnd);
  EXPECT_EQ(m_frame->m_progress.GetDlgCtrlID(), 1);
  EXPECT_FALSE(m_frame->m_progress.IsWindowVisible());
  RECT r;
  // GetWindowRect answers in screen coordinates. Mapping both corners into the status bar's client
  // area makes the numbers below independent of where the frame stands.
  m_frame->m_progress.GetWindowRect(&r);
  ::MapWindowPoints(nullptr, m_frame->m_statusBar.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.right, 500);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 17);
  // With FALSE as wParam, PBM_GETRANGE returns the upper limit of the range; TRUE would return the
  // lower one.
  EXPECT_EQ(m_frame->m_progress.SendMessage(PBM_GETRANGE, FALSE), 100);
  EXPECT_EQ(m_frame->m_progress.GetPos(), 0);
}

TEST_F(MainFrameTest, StatusBarHasSixPanesAndIdleUpdateWritesTheMessagePane) {
  CStatusBar& bar = m_frame->m_statusBar;
  ASSERT_EQ(bar.GetPaneCount(), 6);
  // In pane order. The message pane comes first and has id 0; the text checks below address panes
  // by index, not by id.
  const UINT ids[] = {0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL, ID_INDICATOR_SPACER, ID_INDICATOR_STATUS};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bar.GetItemID(i), ids[i]);
  m_frame->UpdateCommandStates();
  EXPECT_EQ(bar.GetPaneText(4), CString("   "));
  EXPECT_EQ(bar.GetPaneText(5), CString("        "));
  EXPECT_EQ(bar.GetPaneText(0), CString(""));
  // Panes 1 to 5 keep their widths; pane 0 takes the rest.
  RECT pane4, pane5;
  bar.GetItemRect(4, &pane4);
  bar.GetItemRect(5, &pane5);
  EXPECT_GT(pane5.right - pane5.left, pane4.right - pane4.left);

  // The pane text changes only through the UpdateCommandStates call after each flag change. One
  // flag is cleared before the other is set, so each message is seen alone, and the last pass
  // shows that the text is removed again.
  g_AnalysisRunning = 1;
  m_frame->UpdateCommandStates();
  EXPECT_EQ(bar.GetPaneText(0), CString("Analysis is in progress, please wait....."));
  g_AnalysisRunning = 0;
  g_InsertionRunning = 1;
  m_frame->UpdateCommandStates();
  EXPECT_EQ(bar.GetPaneText(0), CString("Insertion is in progress, please wait....."));
  g_InsertionRunning = 0;
  m_frame->UpdateCommandStates();
  EXPECT_EQ(bar.GetPaneText(0), CString(""));
}

TEST_F(MainFrameTest, ToolbarButtonsFollowTheCommandStatesAtIdleTime) {
  CToolBar& bar = m_frame->m_toolBar;
  const UINT order[] = {ID_FILE_OPEN, ID_TOOL_STOP, ID_TOOL_SAVE, ID_TOOL_HELP, ID_TOOL_ABOUT, ID_TOOL_EXIT};
  ASSERT_EQ(bar.GetButtonCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bar.GetItemID(i), order[i]);

  // Three input flags and the three button states they must give. In the rows below Open is
  // enabled when neither worker flag is set, Stop when either is, and Save follows the save flag
  // alone: {0, 1, 1} gives Open off, Stop on, Save on.
  struct Case {
    int analysis, insertion, save;
    bool open, stop, saveButton;
  };
  const Case cases[] = {
      {0, 0, 0, true, false, false},  // nothing open
      {1, 0, 0, false, true, false},  // analysing
      {0, 1, 1, false, true, true},   // loading records with something checked
      {0, 0, 1, true, false, true},   // shown, something checked
  };
  for (const Case& c : cases) {
    g_AnalysisRunning = c.analysis;
    g_InsertionRunning = c.insertion;
    g_SaveEnabled = c.save;
    m_frame->UpdateCommandStates();
    // Names the row in the message of a failing check, since all rows share the same lines.
    SCOPED_TRACE(testing::Message() << "analysis " << c.analysis << " insertion " << c.insertion << " save " << c.save);
    EXPECT_EQ(bar.IsButtonEnabled(ID_FILE_OPEN) != 0, c.open);
    EXPECT_EQ(bar.IsButtonEnabled(ID_TOOL_STOP) != 0, c.stop);
    EXPECT_EQ(bar.IsButtonEnabled(ID_TOOL_SAVE) != 0, c.saveButton);
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TOOL_HELP));
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TOOL_ABOUT));
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TOOL_EXIT));
  }
}

// Relies on all run flags being 0 at the start. Stop is refused for that reason, and FALSE from
// ExecuteCommand is how the refusal shows.
TEST_F(MainFrameTest, DisabledCommandsDoNotRun) {
  // Ctrl+S (57603) is never available, Stop only while something runs: neither reaches a handler.
  EXPECT_FALSE(m_frame->ExecuteCommand(ID_FILE_SAVE));
  EXPECT_FALSE(m_frame->ExecuteCommand(ID_FILE_SAVE_AS));
  EXPECT_FALSE(m_frame->ExecuteCommand(ID_TOOL_STOP));
}

TEST_F(MainFrameTest, ListKeepsItsRowsAcrossViewSwitches) {
  ASSERT_NE(m_doc.m_pListView, nullptr);
  CListCtrl& list = m_doc.m_pListView->m_list;
  EXPECT_FALSE(list.IsWindowVisible());
  EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), DWORD(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
  list.InsertColumn(0, L"id", LVCFMT_LEFT, 60);
  list.InsertColumn(1, L"name", LVCFMT_LEFT, 120);
  for (int i = 0; i < 3; ++i) {
    list.InsertItem(i, W(CString::Format("%d", i + 1)));
    list.SetItemText(i, 1, W(CString::Format("row %d", i + 1)));
  }
  // The control has a visible flag of its own besides its view's. Setting it here does not bring
  // it on screen yet, because its view is still hidden.
  list.ShowWindow(SW_SHOW);
  CTreeCtrl& tree = m_doc.m_pLeftView->GetTreeCtrl();
  // A second item next to the root, so the count of 2 at the end shows that the switches neither
  // clear nor refill the tree.
  tree.InsertItem(L"Tables(0)", tree.GetRootItem());

  // Several rounds, so that a loss on a later switch is caught too. Each round ends on the picture
  // pane, which means the rows are read below while the list's view is hidden.
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(Splitter().ShowView(m_frame->m_listViewId));
    EXPECT_TRUE(m_doc.m_pListView->IsWindowVisible());
    PumpFor(10);
    EXPECT_TRUE(Splitter().ShowView(m_frame->m_messageViewId));
    EXPECT_FALSE(m_doc.m_pListView->IsWindowVisible());
    PumpFor(10);
  }
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetColumnCount(), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.GetItemText(i, 0), CString::Format("%d", i + 1));
    EXPECT_EQ(list.GetItemText(i, 1), CString::Format("row %d", i + 1));
  }
  EXPECT_EQ(tree.GetCount(), 2u);
}

TEST_F(MainFrameTest, ShowingTheShownViewAgainKeepsTheSameState) {
  auto before = RightPaneState();
  // Showing the view that is already shown counts as success, not as an unknown id.
  EXPECT_TRUE(Splitter().ShowView(m_frame->m_messageViewId));
  EXPECT_EQ(RightPaneState(), before);
}

TEST_F(MainFrameTest, ResizingTheFrameResizesTheHiddenListToTheWholePane) {
  // This first resize happens while the list's view is hidden; the second one, after ShowView, is
  // the one whose result is measured.
  m_frame->MoveWindow(0, 0, 900, 640);
  PumpFor(20);
  CWnd* view = Splitter().GetView(m_frame->m_listViewId);
  ASSERT_NE(view, nullptr);
  // The list control stays hidden; its view is laid out while it is the pane's shown view.
  Splitter().ShowView(m_frame->m_listViewId);
  m_frame->MoveWindow(0, 0, 800, 600);
  PumpFor(20);
  RECT pane, list;
  view->GetClientRect(&pane);
  m_doc.m_pListView->m_list.GetWindowRect(&list);
  // The list's rectangle is in screen coordinates, so its extents are compared. A client rectangle
  // starts at 0, 0, so its right and bottom are already width and height.
  EXPECT_EQ(list.right - list.left, pane.right);
  EXPECT_EQ(list.bottom - list.top, pane.bottom);
}

// The reader's progress calls arrive from the analysis worker; each reaches the window synchronously.
unsigned DriveProgressFromAWorker(void* param) {
  // The cast back from void* is valid only because the test passes the reader view itself to
  // Start.
  auto* view = static_cast<CMdf_RepairView*>(param);
  view->ShowProgress(true);
  // The position is set before the timer is stopped and restarted, and the test still expects 40
  // afterwards. The returned 1 is what ExitCode reports.
  view->SetProgressPos(40);
  view->StopProgressTimer();
  view->StartProgressTimer();
  return 1;
}

TEST_F(MainFrameTest, ReaderViewTakesProgressCallsFromAWorker) {
  ASSERT_NE(m_doc.m_pMdfView, nullptr);
  CWorkerThread worker;
  ASSERT_TRUE(worker.Start(&DriveProgressFromAWorker, m_doc.m_pMdfView));
  // The worker's calls wait for this thread to handle them, so the test must keep pumping messages
  // while it waits. A plain blocking wait here would leave both threads waiting for each other.
  ASSERT_TRUE(PumpUntil([&] { return !worker.IsRunning(); }));
  EXPECT_EQ(worker.ExitCode(), 1u);
  EXPECT_TRUE(m_frame->m_progress.IsWindowVisible());
  EXPECT_EQ(m_frame->m_progress.GetPos(), 40);
}

}  // namespace
