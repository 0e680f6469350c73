// The switchable splitter on its own: view ids, the rule that only the shown view carries the pane's id
// and is visible, failed adds, and ShowView of ids that were never given.
#include <gtest/gtest.h>

#include "framework/win/FrameWnd.h"
#include "framework/win/TreeView.h"
#include "shell/MultiViewSplitter.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

class PlainView : public CView {};
// A view whose window refuses to be created (WM_CREATE returns -1).
class RefusingView : public CView {
 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    return msg == WM_CREATE ? -1 : CView::OnMessage(msg, wParam, lParam);
  }
};
// A class whose objects are windows but no views.
class NotAView : public CWnd {};

const CRuntimeClass kTreeClass = MakeRuntimeClass<CTreeView>(L"CTreeView");
const CRuntimeClass kPlainClass = MakeRuntimeClass<PlainView>(L"PlainView");
const CRuntimeClass kRefusingClass = MakeRuntimeClass<RefusingView>(L"RefusingView");
const CRuntimeClass kNotAViewClass = MakeRuntimeClass<NotAView>(L"NotAView");

// A frame whose client is the splitter with the tree on the left and the given views added on the right.
class SplitterFrame : public CFrameWnd {
 public:
  explicit SplitterFrame(std::vector<const CRuntimeClass*> classes) : m_classes(std::move(classes)) {}
  MX_CMultiViewSplitter m_splitter;
  std::vector<int> m_ids;
  std::vector<int> m_shownAfterAdd;  // the pane's shown view id right after each add

 protected:
  BOOL OnCreateClient(CREATESTRUCTW*, CCreateContext* context) override {
    if (!m_splitter.CreateStatic(m_hWnd, 1, 2)) return FALSE;
    if (!m_splitter.CreateView(0, 0, &kTreeClass, SIZE{210, 100}, context)) return FALSE;
    for (const CRuntimeClass* cls : m_classes) {
      m_ids.push_back(m_splitter.AddView(cls, context));
      int shown = 0;
      m_splitter.GetCurrentView(0, 1, &shown);
      m_shownAfterAdd.push_back(shown);
    }
    return TRUE;
  }

 private:
  std::vector<const CRuntimeClass*> m_classes;
};

class MultiViewSplitterTest : public ::testing::Test {
 protected:
  SplitterFrame& Make(std::vector<const CRuntimeClass*> classes) {
    m_context.m_pCurrentDoc = &m_doc;
    m_frame = new SplitterFrame(std::move(classes));
    EXPECT_TRUE(m_frame->LoadFrame(0, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, &m_context));
    m_frame->ShowWindow(SW_SHOW);
    PumpFor(20);
    return *m_frame;
  }
  void TearDown() override {
    if (m_frame && m_frame->m_hWnd) m_frame->DestroyWindow();
  }
  // (control id, visible) of the views with the given ids.
  std::vector<std::pair<int, bool>> State(const std::vector<int>& ids) {
    std::vector<std::pair<int, bool>> state;
    for (int id : ids) {
      CWnd* view = m_frame->m_splitter.GetView(id);
      state.emplace_back(view ? view->GetDlgCtrlID() : -1, view && view->IsWindowVisible());
    }
    return state;
  }

  CDocument m_doc;
  CCreateContext m_context;
  SplitterFrame* m_frame = nullptr;
};

TEST_F(MultiViewSplitterTest, FourAddedViewsGetIds1To4AndTheLastStaysShown) {
  SplitterFrame& frame = Make({&kPlainClass, &kPlainClass, &kPlainClass, &kPlainClass});
  EXPECT_EQ(frame.m_ids, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(frame.m_shownAfterAdd, (std::vector<int>{1, 2, 3, 4}));
  int pane = frame.m_splitter.IdFromRowCol(0, 1);
  EXPECT_EQ(State({1, 2, 3, 4}), (std::vector<std::pair<int, bool>>{{0, false}, {0, false}, {0, false}, {pane, true}}));
  // The splitter's own lookup of the pane finds the shown view.
  EXPECT_EQ(frame.m_splitter.GetPane(0, 1), frame.m_splitter.GetView(4));
  int row = 7, column = 8;
  frame.m_splitter.GetViewPane(3, &row, &column);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(MX_CMultiViewSplitter::PackPane(0, 1), 65536);
  // Four views, each recorded in the document, plus the tree.
  EXPECT_EQ(m_doc.Views().size(), 5u);
}

TEST_F(MultiViewSplitterTest, FailedAddKeepsThePreviousViewShownAndUsesNoId) {
  SplitterFrame& frame = Make({&kPlainClass, &kRefusingClass, &kNotAViewClass, &kPlainClass});
  EXPECT_EQ(frame.m_ids, (std::vector<int>{1, -1, -1, 2}));
  EXPECT_EQ(frame.m_shownAfterAdd, (std::vector<int>{1, 1, 1, 2}));
  EXPECT_EQ(frame.m_splitter.GetView(-1), nullptr);
  EXPECT_FALSE(frame.m_splitter.ShowView(-1));
  EXPECT_TRUE(frame.m_splitter.ShowView(1));
  int pane = frame.m_splitter.IdFromRowCol(0, 1);
  EXPECT_EQ(State({1, 2}), (std::vector<std::pair<int, bool>>{{pane, true}, {0, false}}));
  // The refused views left nothing behind in the document.
  EXPECT_EQ(m_doc.Views().size(), 3u);
}

TEST_F(MultiViewSplitterTest, ShowViewOfAnUnknownIdChangesNothing) {
  SplitterFrame& frame = Make({&kPlainClass, &kPlainClass, &kPlainClass});
  ASSERT_TRUE(frame.m_splitter.ShowView(2));
  auto before = State({1, 2, 3});
  for (int id : {0, 4, -1, 65536, -65536}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(frame.m_splitter.ShowView(id));
    EXPECT_EQ(State({1, 2, 3}), before);
    int row = 7, column = 8;
    frame.m_splitter.GetViewPane(id, &row, &column);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 8);
  }
  int shown = 0;
  frame.m_splitter.GetCurrentView(0, 1, &shown);
  EXPECT_EQ(shown, 2);
  // A pane that never showed a view has no current view, and the id is left as it was.
  int untouched = 99;
  EXPECT_EQ(frame.m_splitter.GetCurrentView(0, 0, &untouched), nullptr);
  EXPECT_EQ(untouched, 99);
}

TEST_F(MultiViewSplitterTest, SwitchingLaysOutTheShownViewInTheRightPane) {
  SplitterFrame& frame = Make({&kPlainClass, &kPlainClass});
  frame.MoveWindow(0, 0, 800, 500);
  for (int id : {1, 2, 1}) {
    ASSERT_TRUE(frame.m_splitter.ShowView(id));
    PumpFor(10);
    RECT splitter, view;
    frame.m_splitter.GetClientRect(&splitter);
    frame.m_splitter.GetView(id)->GetWindowRect(&view);
    ::MapWindowPoints(nullptr, frame.m_splitter.m_hWnd, reinterpret_cast<POINT*>(&view), 2);
    EXPECT_EQ(view.left, 210 + CSplitterWnd::kBarWidth);
    EXPECT_EQ(view.right, splitter.right);
    EXPECT_EQ(view.bottom - view.top, splitter.bottom);
  }
}

// A frame whose client cannot be built: the splitter refuses 17 columns.
class BrokenClientFrame : public CFrameWnd {
 protected:
  BOOL OnCreateClient(CREATESTRUCTW*, CCreateContext*) override { return m_splitter.CreateStatic(m_hWnd, 1, 17); }
  MX_CMultiViewSplitter m_splitter;
};

TEST(FrameCreation, FailedClientFailsTheFrameAndLeavesTheObjectToItsCreator) {
  CDocument doc;
  CCreateContext context;
  context.m_pCurrentDoc = &doc;
  auto* frame = new BrokenClientFrame;
  EXPECT_FALSE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, &context));
  EXPECT_EQ(frame->m_hWnd, nullptr);
  delete frame;  // still ours: the failed window did not delete it
}

}  // namespace
