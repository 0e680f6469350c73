// The object tree in the real main window: filled by the start-up analysis of a real file, its check
// boxes and bold marks, a table click that loads the records on the worker, and key and module clicks
// that show definitions in the list pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "browser/DdlPreview.h"
#include "browser/MemoryGrid.h"
#include "browser/ObjectTreeModel.h"
#include "browser/RecordLoading.h"
#include "browser/win/LeftView.h"
#include "browser/win/TovanelView.h"
#include "framework/win/WinText.h"
#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/ShellState.h"
#include "shell/TovanelDoc.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/Fixtures.h"

namespace {

// Dispatches messages until done() or timeoutMs, waking at once for the messages a worker sends (a
// record load sends thousands, one at a time).
template <class Done>
bool PumpWhileWorking(Done done, DWORD timeoutMs) {
  DWORD start = ::GetTickCount();
  while (!done() && ::GetTickCount() - start < timeoutMs) {
    PumpWaitingMessages();
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  return done();
}

// Answers every message box of this process with OK from a thread of its own, for message boxes that
// the user-interface thread itself shows (its modal loop keeps the test's thread inside).
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer() : m_thread(::CreateThread(nullptr, 0, &MessageBoxAnswerer::Run, this, 0, nullptr)) {}
  ~MessageBoxAnswerer() {
    m_stop = true;
    ::WaitForSingleObject(m_thread, INFINITE);
    ::CloseHandle(m_thread);
  }
  int Count() const { return m_count; }
  std::wstring LastText() const { return m_lastText; }

 private:
  static DWORD WINAPI Run(void* self) {
    auto* me = static_cast<MessageBoxAnswerer*>(self);
    HWND last = nullptr;
    while (!me->m_stop) {
      HWND box = ::FindWindowW(L"#32770", nullptr);
      // A box is found while it is still being made: its text is read once it shows.
      if (box && ::IsWindowVisible(box) && ::GetDlgItem(box, 0xFFFF)) {
        if (box != last) {
          me->m_count++;
          wchar_t text[1024] = {};
          ::GetWindowTextW(::GetDlgItem(box, 0xFFFF), text, 1024);
          me->m_lastText = text;
        }
        last = box;
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
      }
      ::Sleep(20);
    }
    return 0;
  }
  volatile bool m_stop = false;
  volatile int m_count = 0;
  std::wstring m_lastText;  // read by the test after the answering thread has ended
  HANDLE m_thread;
};

class LeftViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    g_StartFromDialog = 0;
    m_context.m_pCurrentDoc = &m_doc;
    m_context.m_pNewViewClass = &CLeftView::classCLeftView;
    m_frame = new CMainFrame;
    ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, &m_context));
    m_frame->InitialUpdateFrame();
    m_frame->MoveWindow(0, 0, 1000, 700);
    m_frame->ShowWindow(SW_SHOW);
    PumpFor(30);
    ASSERT_NE(m_doc.m_pLeftView, nullptr);
    m_view = m_doc.m_pLeftView;
  }
  void TearDown() override {
    PumpUntil([] { return !g_pRecordThread && !g_pViewAnalysisThread; }, 20000);
    if (m_frame && m_frame->m_hWnd) m_frame->DestroyWindow();
    g_StartFromDialog = g_InsertionRunning = g_SaveEnabled = g_AnalysisRunning = 0;
    g_TableHandles.RemoveAll();
    g_LastShownItem = nullptr;
    g_MdfPath.Empty();
    if (g_MdfFile.IsOpen()) g_MdfFile.Close();
    ClearCatalogueLists();
  }

  // The start-up analysis of fixture: the file opened as the start-up dialog leaves it, then timer 1
  // sees the dialog's OK and the tree view's worker analyses and fills. Message boxes are answered.
  void StartupAnalysis(const std::string& fixture) { StartupAnalysisOf(MdfPath(fixture)); }
  void StartupAnalysisOf(const std::string& path) {
    if (g_MdfFile.IsOpen()) g_MdfFile.Close();
    ClearCatalogueLists();
    ASSERT_TRUE(OpenDataFile(path));
    g_MdfPath = CString::FromUtf8(path);
    g_AnalysisRunning = 1;
    g_StartFromDialog = 1;
    bool started = false;
    // The reader's messages open on this thread (the frame shows them): answered from another one.
    MessageBoxAnswerer answerer;
    ASSERT_TRUE(PumpUntil([&] {
      if (g_pViewAnalysisThread) started = true;
      return started && !g_pViewAnalysisThread;
    }, 30000));
    g_StartFromDialog = 0;
    PumpFor(200);
    m_messageBoxes += answerer.Count();
    m_lastMessage = answerer.LastText();
  }

  CTreeCtrl& Tree() { return m_view->GetTreeCtrl(); }
  int64_t TableId(const char* name) {
    for (const _SYSOBJECTS& t : g_UserTables)
      if (t.m_name == CString(name)) return t.m_objectId;
    ADD_FAILURE() << "no table " << name;
    return 0;
  }
  // The list holds, column for column, what the portable walk gives for the table captioned caption.
  void ExpectPortableRows(const char* caption, size_t rows) {
    MemoryGrid expected;
    ShowTableRecords(expected, CString(caption));
    ASSERT_EQ(expected.Rows().size(), rows) << caption;
    ASSERT_EQ(List().GetColumnCount(), static_cast<int>(expected.Columns().size())) << caption;
    for (size_t c = 0; c < expected.Columns().size(); ++c)
      EXPECT_EQ(ColumnCaption(static_cast<int>(c)), expected.Columns()[c].caption.ToUtf8());
    ASSERT_EQ(List().GetItemCount(), static_cast<int>(rows)) << caption;
    int mismatches = 0;
    for (size_t r = 0; r < rows; ++r)
      for (size_t c = 0; c < expected.Columns().size(); ++c)
        if (List().GetItemText(static_cast<int>(r), static_cast<int>(c)) != expected.Rows()[r][c]) ++mismatches;
    EXPECT_EQ(mismatches, 0) << caption;
  }
  std::vector<HTREEITEM> Children(HTREEITEM item) {
    std::vector<HTREEITEM> out;
    for (HTREEITEM c = Tree().GetChildItem(item); c; c = Tree().GetNextSiblingItem(c)) out.push_back(c);
    return out;
  }
  std::vector<std::string> Captions(HTREEITEM item) {
    std::vector<std::string> out;
    for (HTREEITEM c : Children(item)) out.push_back(Caption(c));
    return out;
  }
  std::string Caption(HTREEITEM item) { return Tree().GetItemText(item).ToUtf8(); }
  HTREEITEM Child(HTREEITEM item, const std::string& caption) {
    for (HTREEITEM c : Children(item))
      if (Caption(c) == caption) return c;
    ADD_FAILURE() << "no child " << caption << " under " << Caption(item);
    return nullptr;
  }
  // The child whose caption begins with prefix (captions end in a count: "Indexes(2)"), or null.
  HTREEITEM ChildStartingWith(HTREEITEM item, const std::string& prefix) {
    for (HTREEITEM c : Children(item))
      if (Caption(c).rfind(prefix, 0) == 0) return c;
    return nullptr;
  }
  int StateImage(HTREEITEM item) { return static_cast<int>(Tree().GetItemState(item, TVIS_STATEIMAGEMASK) >> 12); }
  bool Bold(HTREEITEM item) { return (Tree().GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0; }
  bool Expanded(HTREEITEM item) { return (Tree().GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; }
  CListCtrl& List() { return m_doc.m_pListView->m_list; }
  int ShownRightView() {
    int id = -1;
    m_frame->m_splitter.GetCurrentView(0, 1, &id);
    return id;
  }
  std::vector<std::string> ListRows(int column = 0) {
    std::vector<std::string> rows;
    for (int i = 0; i < List().GetItemCount(); ++i) rows.push_back(List().GetItemText(i, column).ToUtf8());
    return rows;
  }
  std::string ColumnCaption(int column) {
    wchar_t text[256] = {};
    LVCOLUMNW c = {};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    c.cchTextMax = 256;
    List().SendMessage(LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
    return FromW(text).ToUtf8();
  }
  // A real left click at point: the button-up is queued first, so the control's own handling ends
  // its mouse tracking at once.
  void ClickAt(POINT p) {
    Tree().PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    Tree().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PumpFor(10);
  }
  // The middle of the item's text, or a point left of it on its check box.
  POINT TextPoint(HTREEITEM item) {
    RECT r;
    *reinterpret_cast<HTREEITEM*>(&r) = item;
    Tree().SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  POINT CheckBoxPoint(HTREEITEM item) {
    RECT r;
    *reinterpret_cast<HTREEITEM*>(&r) = item;
    Tree().SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    return POINT{r.left - 8, (r.top + r.bottom) / 2};
  }
  void CheckBoxClick(HTREEITEM item) { m_view->OnItemClick(item, TVHT_ONITEMSTATEICON); }

  // The tree under item holds the model node's children: same captions, in the model's order except
  // for the sorted folders, whose children are compared as sets.
  void ExpectSameTree(HTREEITEM item, const ObjectTreeNode& node, bool sorted) {
    std::vector<std::string> shown = Captions(item), model;
    for (const ObjectTreeNode& c : node.children) model.push_back(c.caption.ToUtf8());
    std::vector<std::string> shownSet = shown, modelSet = model;
    if (sorted) {
      std::sort(shownSet.begin(), shownSet.end());
      std::sort(modelSet.begin(), modelSet.end());
    }
    ASSERT_EQ(shownSet, modelSet) << "under " << Caption(item);
    for (size_t i = 0; i < node.children.size(); ++i) {
      const ObjectTreeNode& c = node.children[i];
      HTREEITEM shownItem = Children(item)[sorted ? std::find(shown.begin(), shown.end(), c.caption.ToUtf8()) - shown.begin() : i];
      EXPECT_EQ(StateImage(shownItem), c.listed ? 1 : 0) << c.caption.ToUtf8();
      EXPECT_EQ(m_view->IsListed(shownItem), c.listed) << c.caption.ToUtf8();
      bool sortsChildren = c.kind == TreeItemKind::kTablesFolder || c.kind == TreeItemKind::kProceduresFolder ||
                           c.kind == TreeItemKind::kFunctionsFolder || c.kind == TreeItemKind::kTriggersFolder ||
                           c.kind == TreeItemKind::kViewsFolder;
      ExpectSameTree(shownItem, c, sortsChildren);
    }
  }

  CTovanelDoc m_doc;
  CCreateContext m_context;
  CMainFrame* m_frame = nullptr;
  CLeftView* m_view = nullptr;
  int m_messageBoxes = 0;
  std::wstring m_lastMessage;  // the text of the last message box StartupAnalysis answered
};

TEST_F(LeftViewTest, StartupAnalysisFillsTheTreeOfARealFile) {
  // Without the start-up dialog's OK, timer 1 starts nothing.
  PumpFor(1100);
  EXPECT_EQ(g_pViewAnalysisThread, nullptr);
  EXPECT_EQ(Tree().GetCount(), 1u);

  StartupAnalysis("v655-northwind");
  HTREEITEM root = Tree().GetRootItem();
  EXPECT_EQ(Caption(root), g_MdfPath.ToUtf8());
  EXPECT_EQ(Tree().GetSelectedItem(), root);
  EXPECT_TRUE(Tree().GetStyle() & TVS_HASBUTTONS);
  EXPECT_FALSE(Tree().GetStyle() & TVS_CHECKBOXES);
  ASSERT_EQ(Captions(root), (std::vector<std::string>{"Tables(13)", "Programmability"}));
  HTREEITEM tables = Child(root, "Tables(13)");
  // The control's case-insensitive sort; the per-table folders keep their fixed order.
  EXPECT_EQ(Captions(tables),
            (std::vector<std::string>{"Categories(8)", "CustomerCustomerDemo(0)", "CustomerDemographics(0)",
                                      "Customers(91)", "Employees(9)", "EmployeeTerritories(49)", "Order Details(2155)",
                                      "Orders(830)", "Products(77)", "Region(4)", "Shippers(3)", "Suppliers(29)",
                                      "Territories(53)"}));
  HTREEITEM details = Child(tables, "Order Details(2155)");
  EXPECT_EQ(Captions(details), (std::vector<std::string>{"Columns(5)", "Primary Keys(1)", "Unique Keys(0)",
                                                         "Foreign Keys(2)", "Indexes(4)", "Constraints(3)"}));
  EXPECT_EQ(Captions(Child(details, "Columns(5)")),
            (std::vector<std::string>{"OrderID(int,Not Null)", "ProductID(int,Not Null)", "UnitPrice(money,Not Null)",
                                      "Quantity(smallint,Not Null)", "Discount(real,Not Null)"}));
  HTREEITEM programmability = Child(root, "Programmability");
  EXPECT_EQ(Captions(programmability),
            (std::vector<std::string>{"Procedures(7)", "Functions(0)", "Triggers(0)", "Views(16)"}));

  // The whole tree is the model's, check boxes on the listed items only.
  ObjectTreeNode model = BuildObjectTree(g_MdfPath);
  EXPECT_EQ(StateImage(root), 1);
  ExpectSameTree(root, model, false);
  ASSERT_EQ(g_TableHandles.GetCount(), 43u);
  EXPECT_EQ(g_TableHandles.GetAt(0).m_hItem, root);
  EXPECT_EQ(g_TableHandles.GetAt(1).m_hItem, tables);
  EXPECT_EQ(g_TableHandles.GetAt(2).m_hItem, Child(tables, "Employees(9)"));  // catalogue order
  EXPECT_EQ(g_TableHandles.GetAt(42).m_hItem, programmability);
  EXPECT_EQ(g_TableHandles.GetAt(41).m_hItem, m_view->m_viewsItem);

  EXPECT_TRUE(Expanded(root));
  EXPECT_TRUE(Expanded(tables));
  EXPECT_TRUE(Expanded(programmability));
  EXPECT_FALSE(Expanded(details));
  EXPECT_FALSE(Expanded(m_view->m_viewsItem));
  EXPECT_EQ(m_view->m_tablesItem, tables);
  EXPECT_EQ(m_view->m_proceduresItem, Child(programmability, "Procedures(7)"));
  // The per-table folder members name the last table filled (the last in catalogue order).
  EXPECT_EQ(Caption(Tree().GetParentItem(m_view->m_indexesItem)), "Order Details(2155)");
}

TEST_F(LeftViewTest, RefusedFileLeavesTheProductRoot) {
  StartupAnalysis("v661-bookshop");
  EXPECT_EQ(m_messageBoxes, 1);
  EXPECT_EQ(Tree().GetCount(), 1u);
  EXPECT_EQ(Caption(Tree().GetRootItem()), "Velrano for Sql Server");
  EXPECT_TRUE(g_TableHandles.IsEmpty());
}

// A copy of a real file cut inside its catalogue: the analysis ends by telling the damage, and the tree
// shows what could be read (no table) under the file's path.
TEST_F(LeftViewTest, ACutFileIsToldAsDamagedWhenTheAnalysisEnds) {
  const std::string dir = MakeTempDir("cut-file");
  const std::string path = dir + "\\cut.mdf";
  {
    std::string bytes = ReadWholeFile(MdfPath("v655-northwind"));
    bytes.resize(204803);
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
  }
  StartupAnalysisOf(path);
  EXPECT_EQ(m_messageBoxes, 1);
  EXPECT_EQ(m_lastMessage,
            L"The data file is damaged: it ends 391 page(s) short of the length its header records and its "
            L"catalogue could not be found. Tables, rows and other objects may be missing from what is shown and "
            L"saved.");
  HTREEITEM root = Tree().GetRootItem();
  EXPECT_EQ(Caption(root), g_MdfPath.ToUtf8());
  EXPECT_EQ(Captions(root), (std::vector<std::string>{"Tables(0)", "Programmability"}));
  if (g_MdfFile.IsOpen()) g_MdfFile.Close();
  ::DeleteFileW(reinterpret_cast<LPCWSTR>(CString::FromUtf8(path).c_str()));
}

TEST_F(LeftViewTest, CheckBoxesCascadeDownAndUpAndMarkBold) {
  StartupAnalysis("v655-northwind");
  HTREEITEM root = Tree().GetRootItem();
  HTREEITEM tables = m_view->m_tablesItem;
  HTREEITEM programmability = m_view->m_programmabilityItem;
  std::vector<HTREEITEM> tableItems = Children(tables);
  auto allListed = [&](int state, bool bold) {
    for (const _TableHandle& h : g_TableHandles)
      if (StateImage(h.m_hItem) != state || Bold(h.m_hItem) != bold) return false;
    return true;
  };

  // A real click on the root's check box checks everything listed.
  POINT box = CheckBoxPoint(root);
  UINT flags = 0;
  Tree().HitTest(box, &flags);
  ASSERT_TRUE(flags & TVHT_ONITEMSTATEICON);
  ClickAt(box);
  EXPECT_TRUE(allListed(2, true));
  EXPECT_EQ(g_SaveEnabled, 1);
  HTREEITEM details = Child(tables, "Order Details(2155)");
  for (HTREEITEM folder : Children(details)) {
    EXPECT_EQ(StateImage(folder), 0);
    EXPECT_FALSE(Bold(folder));
  }
  ClickAt(box);
  EXPECT_TRUE(allListed(1, false));
  EXPECT_EQ(g_SaveEnabled, 0);

  // One table: it is checked; Tables and the root only bold; Programmability untouched.
  CheckBoxClick(tableItems[3]);
  EXPECT_EQ(StateImage(tableItems[3]), 2);
  EXPECT_TRUE(Bold(tableItems[3]));
  EXPECT_EQ(StateImage(tables), 1);
  EXPECT_TRUE(Bold(tables));
  EXPECT_EQ(StateImage(root), 1);
  EXPECT_TRUE(Bold(root));
  EXPECT_EQ(StateImage(programmability), 1);
  EXPECT_FALSE(Bold(programmability));
  EXPECT_EQ(g_SaveEnabled, 1);
  // The last unchecked table checks Tables; the root waits for Programmability.
  for (HTREEITEM t : tableItems)
    if (StateImage(t) == 1) CheckBoxClick(t);
  EXPECT_EQ(StateImage(tables), 2);
  EXPECT_EQ(StateImage(root), 1);
  // The four folders, one of them empty, check Programmability and then the root.
  for (HTREEITEM f : {m_view->m_proceduresItem, m_view->m_functionsItem, m_view->m_triggersItem})
    CheckBoxClick(f);
  EXPECT_EQ(StateImage(m_view->m_functionsItem), 2);
  EXPECT_EQ(StateImage(programmability), 1);
  CheckBoxClick(m_view->m_viewsItem);
  EXPECT_EQ(StateImage(programmability), 2);
  EXPECT_TRUE(allListed(2, true));

  // Unchecking one table of the full tree: it, Tables and the root become unchecked; the other tables
  // keep Tables and the root bold.
  CheckBoxClick(tableItems[0]);
  EXPECT_EQ(StateImage(tableItems[0]), 1);
  EXPECT_FALSE(Bold(tableItems[0]));
  EXPECT_EQ(StateImage(tables), 1);
  EXPECT_TRUE(Bold(tables));
  EXPECT_EQ(StateImage(root), 1);
  EXPECT_TRUE(Bold(root));
  EXPECT_EQ(StateImage(tableItems[1]), 2);

  // Unchecking the root again leaves nothing checked or bold.
  CheckBoxClick(root);  // unchecked root: checks all
  CheckBoxClick(root);
  EXPECT_TRUE(allListed(1, false));
  EXPECT_EQ(g_SaveEnabled, 0);
}

// Small tables: Wine's list control takes milliseconds per row while it is shown.
TEST_F(LeftViewTest, TableClickLoadsTheRecordsOnTheWorker) {
  StartupAnalysis("v655-northwind");
  HTREEITEM territories = Child(m_view->m_tablesItem, "Territories(53)");
  ClickAt(TextPoint(territories));
  EXPECT_EQ(Tree().GetSelectedItem(), territories);
  EXPECT_EQ(g_LastShownItem, territories);
  ASSERT_TRUE(PumpWhileWorking([] { return !g_pRecordThread; }, 20000));
  EXPECT_EQ(g_InsertionRunning, 0);
  EXPECT_EQ(ShownRightView(), m_frame->m_listViewId);
  EXPECT_TRUE(List().IsWindowVisible());
  EXPECT_FALSE(g_pProgress->IsWindowVisible());
  EXPECT_EQ(g_pProgress->GetPos(), 100);
  EXPECT_EQ(g_ProgressPos, 0);

  ExpectPortableRows("Territories(53)", 53);
  EXPECT_EQ(List().GetItemText(0, 0), CString("01581"));

  // A second click on the shown table shows the list again without loading.
  ClickAt(TextPoint(territories));
  EXPECT_EQ(g_pRecordThread, nullptr);
  EXPECT_EQ(List().GetItemCount(), 53);
  // A click on its Columns folder shows the picture pane and hides the list.
  Tree().Expand(territories, TVE_EXPAND);
  m_view->OnItemClick(Child(territories, "Columns(3)"), TVHT_ONITEMLABEL);
  EXPECT_EQ(ShownRightView(), m_frame->m_messageViewId);
  EXPECT_FALSE(List().IsWindowVisible());
  // The expand button expands or collapses and loads nothing.
  HTREEITEM region = Child(m_view->m_tablesItem, "Region(4)");
  m_view->OnItemClick(region, TVHT_ONITEMBUTTON);
  EXPECT_EQ(g_pRecordThread, nullptr);
  EXPECT_EQ(g_LastShownItem, territories);
  // Another table loads, and back again reloads.
  m_view->OnItemClick(region, TVHT_ONITEMLABEL);
  ASSERT_TRUE(PumpWhileWorking([] { return !g_pRecordThread; }, 10000));
  ExpectPortableRows("Region(4)", 4);
  m_view->OnItemClick(territories, TVHT_ONITEMLABEL);
  ASSERT_TRUE(PumpWhileWorking([] { return !g_pRecordThread; }, 10000));
  EXPECT_EQ(List().GetItemCount(), 53);
  // A table without rows shows its columns and no rows.
  m_view->OnItemClick(Child(m_view->m_tablesItem, "CustomerDemographics(0)"), TVHT_ONITEMLABEL);
  ASSERT_TRUE(PumpWhileWorking([] { return !g_pRecordThread; }, 10000));
  EXPECT_EQ(List().GetColumnCount(), 2);
  EXPECT_EQ(List().GetItemCount(), 0);

  // The data file fails while records load: the load ends as usual, the columns stay, the failure is
  // told once the worker has ended, and the process goes on.
  MessageBoxAnswerer answerer;
  intptr_t handle = g_MdfFile.m_hFile;
  g_MdfFile.m_hFile = -1;
  m_view->OnItemClick(region, TVHT_ONITEMLABEL);
  bool ended = PumpWhileWorking([] { return !g_pRecordThread; }, 10000);
  PumpWhileWorking([&] { return answerer.Count() > 0; }, 5000);
  g_MdfFile.m_hFile = handle;
  ASSERT_TRUE(ended);
  EXPECT_EQ(answerer.Count(), 1);
  EXPECT_EQ(g_InsertionRunning, 0);
  EXPECT_FALSE(g_pProgress->IsWindowVisible());
  EXPECT_EQ(List().GetColumnCount(), 2);
  EXPECT_EQ(List().GetItemCount(), 0);
}

TEST_F(LeftViewTest, KeyIndexAndModuleClicksShowTheirDefinitions) {
  StartupAnalysis("v655-northwind");
  HTREEITEM details = Child(m_view->m_tablesItem, "Order Details(2155)");
  Tree().Expand(details, TVE_EXPAND);
  HTREEITEM primaryKeys = Child(details, "Primary Keys(1)");
  Tree().Expand(primaryKeys, TVE_EXPAND);
  HTREEITEM pk = Child(primaryKeys, "PK_Order_Details");
  ClickAt(TextPoint(pk));
  EXPECT_EQ(ShownRightView(), m_frame->m_listViewId);
  EXPECT_TRUE(List().IsWindowVisible());
  EXPECT_EQ(g_LastShownItem, pk);
  ASSERT_EQ(List().GetColumnCount(), 1);
  EXPECT_EQ(ColumnCaption(0), "DDL For Primary Key");
  EXPECT_EQ(List().SendMessage(LVM_GETCOLUMNWIDTH, 0), 1500);
  EXPECT_EQ(ListRows(), std::vector<std::string>{
                            "Alter Table Order Details Add Constraint PK_Order_Details Primary Key(OrderID,ProductID)"});

  struct Case {
    const char* folder;
    const char* item;
    const char* caption;
  };
  const Case cases[] = {
      {"Indexes(4)", "ProductsOrder_Details", "DDL For Indexes"},
      {"Foreign Keys(2)", "FK_Order_Details_Orders", "DDL For Foreign Key"},
      {"Constraints(3)", "CK_Quantity", "DDL For Check Constraint"},
  };
  for (const Case& c : cases) {
    HTREEITEM item = Child(Child(details, c.folder), c.item);
    m_view->OnItemClick(item, TVHT_ONITEMLABEL);
    ListPreview expected = KeyDefinitionPreview(CString(c.item), CString(c.folder), TableId("Order Details"));
    ASSERT_EQ(List().GetColumnCount(), 1) << c.item;
    EXPECT_EQ(ColumnCaption(0), c.caption);
    ASSERT_EQ(expected.rows.size(), 1u);
    EXPECT_EQ(ListRows(), std::vector<std::string>{expected.rows[0].ToUtf8()});
  }
  EXPECT_EQ(ListRows()[0], "Alter Table Order Details Add Constraint CK_Quantity Check ([Quantity]>(0))");

  // A procedure: one row per line of its text.
  HTREEITEM procedure = Child(m_view->m_proceduresItem, "Ten Most Expensive Products");
  m_view->OnItemClick(procedure, TVHT_ONITEMLABEL);
  EXPECT_EQ(ColumnCaption(0), "DDL For Programmability");
  std::vector<std::string> rows = ListRows();
  ASSERT_GT(rows.size(), 3u);
  EXPECT_EQ(rows[2], "create procedure \"Ten Most Expensive Products\" AS");

  // A column selects only; the folder shows the picture pane; a click right of the text does nothing.
  HTREEITEM columns = Child(details, "Columns(5)");
  Tree().Expand(columns, TVE_EXPAND);
  HTREEITEM column = Children(columns)[0];
  ClickAt(TextPoint(column));
  EXPECT_EQ(Tree().GetSelectedItem(), column);
  EXPECT_EQ(ShownRightView(), m_frame->m_listViewId);
  EXPECT_EQ(ListRows().size(), rows.size());
  m_view->OnItemClick(primaryKeys, TVHT_ONITEMLABEL);
  EXPECT_EQ(ShownRightView(), m_frame->m_messageViewId);
  // Right of a label that ends inside the pane (a deep one may reach the scroll bar).
  RECT client, label;
  Tree().GetClientRect(&client);
  *reinterpret_cast<HTREEITEM*>(&label) = primaryKeys;
  Tree().SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
  ASSERT_LT(label.right + 4, client.right);
  POINT right = {(label.right + client.right) / 2, (label.top + label.bottom) / 2};
  UINT flags = 0;
  Tree().HitTest(right, &flags);
  ASSERT_EQ(flags, static_cast<UINT>(TVHT_ONITEMRIGHT));
  ClickAt(right);
  EXPECT_EQ(Tree().GetSelectedItem(), primaryKeys);
  // Below the last item: nothing either.
  Tree().Expand(details, TVE_COLLAPSE);
  POINT below = {20, client.bottom - 3};
  Tree().HitTest(below, &flags);
  ASSERT_EQ(flags, static_cast<UINT>(TVHT_NOWHERE));
  HTREEITEM selected = Tree().GetSelectedItem();  // collapsing moved it up to the table
  ClickAt(below);
  EXPECT_EQ(Tree().GetSelectedItem(), selected);
}

// Two clicks within the first click's pause: the second table's rows show, the view remembers that
// table, and the first one loads again when clicked.
TEST_F(LeftViewTest, ASecondTableClickedDuringThePauseIsTheOneLoaded) {
  StartupAnalysis("v655-northwind");
  HTREEITEM territories = Child(m_view->m_tablesItem, "Territories(53)");
  HTREEITEM region = Child(m_view->m_tablesItem, "Region(4)");
  POINT first = TextPoint(territories), second = TextPoint(region);
  // As the mouse leaves them: the first button-up, then the second click, queued while the first
  // click's handler pauses.
  Tree().PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(first.x, first.y));
  Tree().PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.x, second.y));
  Tree().PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.x, second.y));
  Tree().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
  ASSERT_TRUE(PumpWhileWorking([&] { return g_LastShownItem == region && !g_pRecordThread; }, 20000));
  EXPECT_EQ(Tree().GetSelectedItem(), region);
  ExpectPortableRows("Region(4)", 4);
  EXPECT_EQ(g_InsertionRunning, 0);

  m_view->OnItemClick(territories, TVHT_ONITEMLABEL);
  ASSERT_TRUE(PumpWhileWorking([] { return !g_pRecordThread; }, 20000));
  EXPECT_EQ(g_LastShownItem, territories);
  ExpectPortableRows("Territories(53)", 53);
}

TEST_F(LeftViewTest, IndexPreviewNamesTheClickedTable) {
  StartupAnalysis("v655-northwind");
  for (const char* table : {"Employees(9)", "Customers(91)"}) {
    HTREEITEM item = Child(m_view->m_tablesItem, table);
    Tree().Expand(item, TVE_EXPAND);
    HTREEITEM indexes = ChildStartingWith(item, "Indexes(");
    ASSERT_NE(indexes, nullptr);
    Tree().Expand(indexes, TVE_EXPAND);
    ClickAt(TextPoint(Child(indexes, "PostalCode")));
    std::string name(table, std::string(table).find('('));
    EXPECT_EQ(ColumnCaption(0), "DDL For Indexes");
    EXPECT_EQ(ListRows(), std::vector<std::string>{"Create Index PostalCode On " + name + "(PostalCode)"});
  }
}

// Tables, keys and modules whose names begin with a folder's word are browsed like any other: the click
// follows the kind the tree gave the item. The catalogue of a real file with names changed.
TEST_F(LeftViewTest, NamesThatBeginWithFolderWordsAreBrowsed) {
  StartupAnalysis("v655-northwind");
  auto rename = [](const char* from, const char* to) {
    for (CList<_SYSOBJECTS>* list : {&g_UserTables, &g_AllObjects})
      for (_SYSOBJECTS& o : *list)
        if (o.m_name == CString(from)) o.m_name = CString(to);
    for (_SYSINDEXES& e : g_AllIndexes)  // a key's index bears the key's name
      if (e.m_name == CString(from)) e.m_name = CString(to);
  };
  rename("Region", "PrimaryContacts");
  rename("Shippers", "Indexes2");
  rename("PK_Region", "Primary Region Key");
  rename("Ten Most Expensive Products", "Columns of Products");
  m_view->ResetToFileRoot(g_MdfPath);
  m_view->FillTree();

  HTREEITEM contacts = Child(m_view->m_tablesItem, "PrimaryContacts(4)");
  ClickAt(TextPoint(contacts));
  ASSERT_TRUE(PumpWhileWorking([] { return !g_pRecordThread; }, 20000));
  EXPECT_EQ(ShownRightView(), m_frame->m_listViewId);
  ExpectPortableRows("PrimaryContacts(4)", 4);
  m_view->OnItemClick(Child(m_view->m_tablesItem, "Indexes2(3)"), TVHT_ONITEMLABEL);
  ASSERT_TRUE(PumpWhileWorking([] { return !g_pRecordThread; }, 20000));
  ExpectPortableRows("Indexes2(3)", 3);

  HTREEITEM key = Child(Child(contacts, "Primary Keys(1)"), "Primary Region Key");
  m_view->OnItemClick(key, TVHT_ONITEMLABEL);
  EXPECT_EQ(ColumnCaption(0), "DDL For Primary Key");
  EXPECT_EQ(ListRows(), std::vector<std::string>{
                            "Alter Table PrimaryContacts Add Constraint Primary Region Key Primary Key(RegionID)"});
  m_view->OnItemClick(Child(m_view->m_proceduresItem, "Columns of Products"), TVHT_ONITEMLABEL);
  EXPECT_EQ(ColumnCaption(0), "DDL For Programmability");
  EXPECT_GT(ListRows().size(), 3u);
  // The folders themselves still show the picture pane.
  m_view->OnItemClick(Child(contacts, "Columns(2)"), TVHT_ONITEMLABEL);
  EXPECT_EQ(ShownRightView(), m_frame->m_messageViewId);
}

// Two tables of one name in two schemas: the tree shows the one outside dbo as schema.name, and each
// click loads that table's own columns and rows (by the item's object id); a module of that schema shows
// its definition too.
TEST_F(LeftViewTest, TablesOfOneNameInTwoSchemasEachShowTheirOwnRows) {
  StartupAnalysis("v655-northwind");
  g_Schemas.AddTail(_SchemaName{5, CString("archive")});
  int64_t shippers = TableId("Shippers");
  for (CList<_SYSOBJECTS>* list : {&g_UserTables, &g_AllObjects})
    for (_SYSOBJECTS& o : *list) {
      if (o.m_objectId == shippers) o.m_name = CString("Products");
      if (o.m_objectId == shippers || o.m_parentId == shippers || o.m_name == CString("Ten Most Expensive Products"))
        o.m_schemaId = 5;
    }
  m_view->ResetToFileRoot(g_MdfPath);
  m_view->FillTree();

  std::vector<std::string> tables = Captions(m_view->m_tablesItem);
  EXPECT_NE(std::find(tables.begin(), tables.end(), "archive.Products(3)"), tables.end());
  EXPECT_NE(std::find(tables.begin(), tables.end(), "Products(77)"), tables.end());
  HTREEITEM archived = Child(m_view->m_tablesItem, "archive.Products(3)");
  ClickAt(TextPoint(archived));
  ASSERT_TRUE(PumpWhileWorking([] { return !g_pRecordThread; }, 20000));
  ExpectPortableRows("archive.Products(3)", 3);
  EXPECT_EQ(ColumnCaption(1), "CompanyName");
  EXPECT_EQ(List().GetItemText(0, 1), CString("Speedy Express"));
  m_view->OnItemClick(Child(m_view->m_tablesItem, "Products(77)"), TVHT_ONITEMLABEL);
  ASSERT_TRUE(PumpWhileWorking([] { return !g_pRecordThread; }, 20000));
  ExpectPortableRows("Products(77)", 77);
  EXPECT_EQ(ColumnCaption(1), "ProductName");

  m_view->OnItemClick(Child(Child(archived, "Primary Keys(1)"), "PK_Shippers"), TVHT_ONITEMLABEL);
  EXPECT_EQ(ListRows(), std::vector<std::string>{
                            "Alter Table archive.Products Add Constraint PK_Shippers Primary Key(ShipperID)"});
  m_view->OnItemClick(Child(m_view->m_proceduresItem, "archive.Ten Most Expensive Products"), TVHT_ONITEMLABEL);
  EXPECT_EQ(ColumnCaption(0), "DDL For Programmability");
  EXPECT_GT(ListRows().size(), 3u);
}

// A module stored with LF line ends (most of this file's) shows one row per line.
TEST_F(LeftViewTest, ModuleWithLfLineEndsShowsItsLines) {
  StartupAnalysis("v611-kigg");
  m_view->OnItemClick(Child(m_view->m_proceduresItem, "aspnet_AnyDataInTables"), TVHT_ONITEMLABEL);
  EXPECT_EQ(ColumnCaption(0), "DDL For Programmability");
  std::vector<std::string> rows = ListRows();
  ASSERT_GT(rows.size(), 10u);
  EXPECT_EQ(rows[0], "CREATE PROCEDURE [dbo].aspnet_AnyDataInTables");
  EXPECT_EQ(rows[2], "AS");
  for (const std::string& row : rows) EXPECT_EQ(row.find('\n'), std::string::npos) << row;
}
// A 2000 file: a key's click says its columns are not read, and a module's click after it shows the
// module's heading over a line saying its text is not read (not the key's heading over an empty list).
TEST_F(LeftViewTest, KeyAndModuleClicksOfA2000FileSayWhatIsNotRead) {
  StartupAnalysis("v539-northwind");
  HTREEITEM details = ChildStartingWith(m_view->m_tablesItem, "Order Details(");
  ASSERT_NE(details, nullptr);
  Tree().Expand(details, TVE_EXPAND);
  HTREEITEM primaryKeys = Child(details, "Primary Keys(1)");
  Tree().Expand(primaryKeys, TVE_EXPAND);
  HTREEITEM pk = Child(primaryKeys, "PK_Order_Details");
  ClickAt(TextPoint(pk));
  ASSERT_EQ(List().GetColumnCount(), 1);
  EXPECT_EQ(ColumnCaption(0), "DDL For Primary Key");
  EXPECT_EQ(ListRows(), std::vector<std::string>{
                            "-- Primary Key PK_Order_Details: its columns are not read from SQL Server 2000 files"});

  HTREEITEM procedure = Child(m_view->m_proceduresItem, "Ten Most Expensive Products");
  m_view->OnItemClick(procedure, TVHT_ONITEMLABEL);
  EXPECT_EQ(g_LastShownItem, procedure);
  ASSERT_EQ(List().GetColumnCount(), 1);
  EXPECT_EQ(ColumnCaption(0), "DDL For Programmability");
  EXPECT_EQ(ListRows(), std::vector<std::string>{
                            "-- Module Ten Most Expensive Products: its text is not read from SQL Server 2000 files"});
}

// A 2000 file puts each page's rows above the earlier pages' rows: the batches keep that order.
TEST_F(LeftViewTest, RowsOfA2000TableReachTheGridInTheDecodersOrder) {
  StartupAnalysis("v539-northwind");
  HTREEITEM details = ChildStartingWith(m_view->m_tablesItem, "Order Details(");
  ASSERT_NE(details, nullptr);
  std::string caption = Caption(details);
  m_view->OnItemClick(details, TVHT_ONITEMLABEL);
  ASSERT_TRUE(PumpWhileWorking([] { return !g_pRecordThread; }, 30000));
  ExpectPortableRows(caption.c_str(), 2155);
}
}  // namespace
