// The Save command's choice of what and where, on a real check-box tree: which checks save the whole
// database and which captions a partial saving lists, and the output folder made in the folder the
// user picks (through a replaced folder choice, and through the shell's own folder browser driven
// from a second thread).
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "browser/win/LeftView.h"
#include "browser/win/LeftViewSaving.h"
#include "export/SaveSelection.h"
#include "framework/win/TreeCtrl.h"
#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/TovanelDoc.h"
#include "shell/ProductStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

// Keeps the order of the list, so comparisons with it check the order as well as the captions.
std::vector<std::string> CheckedCaptions() {
  std::vector<std::string> captions;
  for (const _CheckeTable& checked : g_CheckedObjects) captions.push_back(checked.m_caption.ToUtf8());
  return captions;
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

// A tree filled the way the object tree is: root, Tables with two tables, the modules, the four module
// folders and Programmability, each registered in that order.
class SavingTree : public ::testing::Test {
 protected:
  void SetUp() override {
    InitProductStrings();
    RECT r = {0, 0, 300, 400};
    ASSERT_TRUE(m_tree.CreateEx(0, WC_TREEVIEWW, L"", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
    ::SetWindowLongPtrW(m_tree.m_hWnd, GWL_STYLE, ::GetWindowLongPtrW(m_tree.m_hWnd, GWL_STYLE) | TVS_CHECKBOXES);
    // The check-box style was added above, after the window was created and before this first
    // item: a tree view needs it in that order for the boxes to show their state properly.
    m_root = Add(L"Z:\\data\\pubs.mdf", TVI_ROOT);
    m_tables = Add(L"Tables(2)", m_root);
    HTREEITEM authors = Add(L"authors(23)", m_tables);
    HTREEITEM titles = Add(L"titles(18)", m_tables);
    m_programmability = m_tree.InsertItem(L"Programmability(2)", m_root);
    HTREEITEM procedures = m_tree.InsertItem(L"Procedures(1)", m_programmability);
    HTREEITEM functions = m_tree.InsertItem(L"Functions(0)", m_programmability);
    HTREEITEM triggers = m_tree.InsertItem(L"Triggers(0)", m_programmability);
    HTREEITEM views = m_tree.InsertItem(L"Views(1)", m_programmability);
    HTREEITEM byroyalty = m_tree.InsertItem(L"byroyalty", procedures);
    HTREEITEM titleview = m_tree.InsertItem(L"titleview", views);
    // This is the order of registration, not of the tree: the two modules come before the four
    // folders, and Programmability is last. Tables is then inserted at index 1, right after the
    // root. The collected captions follow this order.
    m_registered = {m_root,    authors,  titles,   byroyalty, titleview, procedures, functions,
                    triggers,  views,    m_programmability};
    m_registered.insert(m_registered.begin() + 1, m_tables);
    for (HTREEITEM item : m_registered) m_tree.SetCheck(item, FALSE);
    g_DbName = CString("pubs");
    // These globals outlive a test, so each one starts with no path chosen and without a replaced
    // picker.
    g_SavePathChosen = 0;
    g_SavePath = CString();
    SetSavingFolderPicker(nullptr);
  }
  void TearDown() override {
    SetSavingFolderPicker(nullptr);
    m_tree.DestroyWindow();
    // The error code keeps a failed removal from throwing out of the teardown.
    std::error_code ignored;
    if (!m_dir.empty()) fs::remove_all(fs::u8path(m_dir), ignored);
  }
  HTREEITEM Add(const wchar_t* text, HTREEITEM parent) { return m_tree.InsertItem(text, parent); }
  // Matches the whole caption, count included, so "authors" alone finds nothing and gives null.
  HTREEITEM Find(const wchar_t* caption) {
    for (HTREEITEM item : m_registered)
      if (m_tree.GetItemText(item) == FromW(caption)) return item;
    return nullptr;
  }
  void Check(std::initializer_list<const wchar_t*> captions) {
    for (const wchar_t* c : captions) m_tree.SetCheck(Find(c), TRUE);
  }
  // Gives 1 when the whole database is to be saved and 2 when only the captions put into
  // g_CheckedObjects are.
  int Collect() { return CollectCheckedTreeObjects(m_tree, m_programmability, m_registered); }
  void Choose() { ChooseSavingPathFromTree(m_tree.m_hWnd, m_tree, m_programmability, m_registered); }

  CTreeCtrl m_tree;
  HTREEITEM m_root = nullptr, m_tables = nullptr, m_programmability = nullptr;
  std::vector<HTREEITEM> m_registered;
  std::string m_dir;
};

// The whole database is meant when the root is checked, or Tables and Programmability together;
// the list is then empty. Any other set of checks gives 2 and lists the checked captions except
// that of Tables. SetCheck changes one item only, so every case names all its checked items
// itself.
TEST_F(SavingTree, ChecksDecideBetweenTheWholeDatabaseAndTheCheckedCaptions) {
  struct Case {
    std::vector<const wchar_t*> checked;
    int result;
    std::vector<std::string> captions;
  };
  // In the third case Tables, authors and titles are checked: Programmability is missing, so the
  // result is 2, and the Tables folder itself is left out of the list. The fourth case does list
  // Programmability and its folders, after the modules, as they were registered.
  const Case cases[] = {
      {{L"Z:\\data\\pubs.mdf", L"authors(23)"}, 1, {}},
      {{L"Tables(2)", L"Programmability(2)"}, 1, {}},
      {{L"Tables(2)", L"authors(23)", L"titles(18)"}, 2, {"authors(23)", "titles(18)"}},
      {{L"Programmability(2)", L"Procedures(1)", L"Functions(0)", L"Triggers(0)", L"Views(1)", L"byroyalty",
        L"titleview"},
       2,
       {"byroyalty", "titleview", "Procedures(1)", "Functions(0)", "Triggers(0)", "Views(1)",
        "Programmability(2)"}},
      {{L"titles(18)", L"byroyalty"}, 2, {"titles(18)", "byroyalty"}},
      {{}, 2, {}},
  };
  for (const Case& c : cases) {
    for (HTREEITEM item : m_registered) m_tree.SetCheck(item, FALSE);
    for (const wchar_t* caption : c.checked) m_tree.SetCheck(Find(caption), TRUE);
    // An entry from an earlier choice must be gone afterwards, also when nothing is checked or the
    // whole database is chosen.
    g_CheckedObjects.AddTail(_CheckeTable{CString("left over")});
    EXPECT_EQ(Collect(), c.result) << c.checked.size();
    EXPECT_EQ(CheckedCaptions(), c.captions) << c.checked.size();
  }
}

// Stands for a user who cancels the folder choice.
bool PickNothing(HWND, CString*) { return false; }
std::string g_pickedFolder;
bool PickFolder(HWND, CString* folder) {
  *folder = CString::FromUtf8(g_pickedFolder);
  return true;
}

TEST_F(SavingTree, CancelledChoiceStillSetsWhatToSaveButMakesNoFolder) {
  Check({L"titles(18)"});
  // Starts at the opposite value, so the 0 expected below can only come from the call.
  g_SaveAll = 1;
  SetSavingFolderPicker(&PickNothing);
  Choose();
  EXPECT_EQ(g_SaveAll, 0);
  EXPECT_EQ(CheckedCaptions(), std::vector<std::string>{"titles(18)"});
  EXPECT_EQ(g_SavePathChosen, 0);
  EXPECT_TRUE(g_SavePath.IsEmpty());
}

TEST_F(SavingTree, ChosenFolderGetsTheDatedOutputFolder) {
  Check({L"Z:\\data\\pubs.mdf"});
  m_dir = MakeTempDir("choose-saving");
  // Both forms must give the same base path, with a single separator before VLRecovered.
  for (const std::string& chosen : {m_dir, m_dir + "\\"}) {  // a folder, and one ending with a separator
    g_pickedFolder = chosen;
    g_SavePathChosen = 0;
    // A colon and a slash cannot stand in a folder name; each becomes an underscore, so pu:bs/x
    // gives pu_bs_x.
    g_DbName = CString("pu:bs/x");
    SetSavingFolderPicker(&PickFolder);
    Choose();
    EXPECT_EQ(g_SaveAll, 1);
    ASSERT_EQ(g_SavePathChosen, 1) << chosen;
    const std::string path = g_SavePath.ToUtf8();
    const std::string base = m_dir + "\\VLRecovered_pu_bs_x.mdf_";
    ASSERT_EQ(path.compare(0, base.size(), base), 0) << path;
    // hh.mm.ss_MM-dd-yy and the final separator.
    ASSERT_EQ(path.size(), base.size() + 18) << path;
    // Offsets count from the end of base: the hours take 0 and 1, the first dot is at 2, and
    // hh.mm.ss ends at 7, so the underscore is at 8. The date ends at 16 and the separator at 17
    // makes 18 characters.
    EXPECT_EQ(path.substr(base.size() + 2, 1), ".");
    EXPECT_EQ(path.substr(base.size() + 8, 1), "_");
    EXPECT_EQ(path.back(), '\\');
    EXPECT_TRUE(fs::is_directory(fs::u8path(path))) << path;
  }
}

// The missing folder's notice, read and closed from a second thread while the choice waits for it.
TEST_F(SavingTree, MissingFolderIsToldAndStartsNoSaving) {
  // An empty path and a path that does not exist get the same notice.
  for (const std::string& chosen : {std::string(), std::string("C:\\no-such-folder-of-tovanel\\x")}) {
    g_pickedFolder = chosen;
    SetSavingFolderPicker(&PickFolder);
    std::wstring text, caption;
    // Holds 1 when the box's owner window is the tree, else 0.
    DWORD icon = 0;
    std::thread answer([&] {
      HWND box = nullptr;
      // Looks for the box for about five seconds.
      for (int i = 0; i < 500 && !box; ++i) {
        ::Sleep(10);
        box = ::FindWindowW(L"#32770", g_ProductName);
      }
      // Without a box the texts stay empty, and the expectations after the join fail.
      if (!box) return;
      caption = TextOf(box);
      text = TextOf(::GetDlgItem(box, 0xFFFF));
      icon = ::GetWindow(box, GW_OWNER) == m_tree.m_hWnd;
      ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // Blocks in the message box until the other thread has posted OK, so that thread has to be
    // started first. Its variables are read only after the join.
    Choose();
    answer.join();
    EXPECT_EQ(text, L"Saving path doesn't exist, select another path for saving ") << chosen;
    EXPECT_EQ(caption, std::wstring(g_ProductName));
    EXPECT_EQ(icon, 1u) << "the notice is owned by the tree";
    EXPECT_EQ(g_SavePathChosen, 0);
  }
}

// The browser is told from other dialogs by the thread it runs on, since its class is the common
// dialog class.
struct BrowserSearch {
  DWORD thread;
  HWND found;
};
BOOL CALLBACK FindBrowser(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<BrowserSearch*>(param);
  wchar_t cls[32] = {};
  ::GetClassNameW(window, cls, 32);
  if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(window) &&
      ::GetWindowThreadProcessId(window, nullptr) == search->thread) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Looks at direct children only and gives the first of that class, or null.
HWND ChildOfClass(HWND parent, const wchar_t* cls) { return ::FindWindowExW(parent, nullptr, cls, nullptr); }

// The shell's folder browser itself: the test selects a folder in it (sending the selection again
// until the browser's tree shows it) and confirms, or cancels it.
TEST_F(SavingTree, ShellFolderBrowserChoosesTheFolderOrIsCancelled) {
  m_dir = MakeTempDir("browse-saving");
  // The browser's tree shows only the last part of the path, so that is what its selected item is
  // compared with.
  const std::wstring leaf = fs::u8path(m_dir).filename().wstring();
  const std::wstring wdir = fs::u8path(m_dir).make_preferred().wstring();
  std::wstring shown;
  // Cancel goes first and must leave both globals as they were reset; OK then goes through the
  // same steps and must make the folder.
  for (int button : {IDCANCEL, IDOK}) {
    g_SavePathChosen = 0;
    g_SavePath = CString();
    std::wstring title;
    bool selected = false;
    // Taken here because inside the driver the call would give the driver's own thread, while the
    // browser runs on the thread that calls Choose.
    const DWORD me = ::GetCurrentThreadId();
    std::thread driver([&] {
      BrowserSearch search{me, nullptr};
      for (int i = 0; i < 500 && !search.found; ++i) {
        ::Sleep(10);
        ::EnumWindows(&FindBrowser, reinterpret_cast<LPARAM>(&search));
      }
      if (!search.found) return;
      HWND browser = search.found;
      for (HWND child = ::GetWindow(browser, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (TextOf(child) == L"Select the Destination Path") title = TextOf(child);
      HWND tree = ChildOfClass(browser, WC_TREEVIEWW);
      // Only needed for OK. The selection is sent up to 50 times with 50 ms between, as the tree
      // may not show the folder at once. TRUE in the message says that the last argument is a path
      // string and not an item list.
      for (int i = 0; i < 50 && tree && button == IDOK && !selected; ++i) {
        ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(wdir.c_str()));
        ::Sleep(50);
        wchar_t text[260] = {};
        TVITEMW item = {};
        item.mask = TVIF_TEXT | TVIF_HANDLE;
        // The caret item is the selected one. The text goes into a local buffer and is copied into
        // shown, which is also used in the failure message after the join.
        item.hItem = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        item.pszText = text;
        item.cchTextMax = 260;
        if (item.hItem && ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) shown = text;
        selected = shown == leaf;
      }
      ::PostMessageW(browser, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
    // Runs the browser's modal loop on this thread, which is also what answers the messages the
    // driver sends.
    Choose();
    driver.join();
    EXPECT_EQ(title, L"Select the Destination Path");
    if (button == IDCANCEL) {
      EXPECT_EQ(g_SavePathChosen, 0);
      EXPECT_TRUE(g_SavePath.IsEmpty());
      continue;
    }
    // The button is pressed even if the folder was never reached, so this comes before the path
    // checks: it names the folder that was selected instead.
    ASSERT_TRUE(selected) << "the browser showed " << fs::path(shown).u8string() << ", not the folder";
    ASSERT_EQ(g_SavePathChosen, 1);
    const std::string path = g_SavePath.ToUtf8();
    const std::string expected = fs::u8path(m_dir).make_preferred().u8string() + "\\VLRecovered_pubs.mdf_";
    EXPECT_EQ(path.compare(0, expected.size(), expected), 0) << path;
    EXPECT_TRUE(fs::is_directory(fs::u8path(path))) << path;
  }
}

// The program's own tree view, filled from a real analysed file: its registered items and Programmability
// folder decide what a saving saves.
TEST(LeftViewSaving, FilledTreeOfARealFileSavesTheCheckedTablesOrTheWholeDatabase) {
  InitProductStrings();
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  // Must outlive the frame, whose view works with it; the frame's window is destroyed at the end
  // of the test while doc still exists.
  CTovanelDoc doc;
  // LoadFrame takes the document and the view class from here, and creates the left view along
  // with the frame.
  CCreateContext context;
  context.m_pCurrentDoc = &doc;
  context.m_pNewViewClass = &CLeftView::classCLeftView;
  auto* frame = new CMainFrame;  // deletes itself with its window
  ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, &context));
  frame->InitialUpdateFrame();
  ASSERT_NE(doc.m_pLeftView, nullptr);
  CLeftView& view = *doc.m_pLeftView;
  view.KillTimer(CLeftView::kStartupTimer);  // no start-up analysis here

  ScopedMdf mdf(MdfPath("v655-pubs"));
  ASSERT_TRUE(mdf.ok());
  CMdf_Repair reader;
  reader.SetHost(&NullProgressSink());
  g_AnalysisRunning = 1;
  reader.CheckFileVersion();
  g_AnalysisRunning = 0;
  // The root's caption is a made-up path; the tables come from the analysed fixture. The root has
  // to be there before FillTree adds to it.
  view.ResetToFileRoot(CString("Z:\\data\\pubs.mdf"));
  view.FillTree();
  CTreeCtrl& tree = view.GetTreeCtrl();
  ASSERT_GT(g_TableHandles.GetCount(), 3u);

  std::vector<std::string> tableCaptions;
  // Walks the siblings in the order shown, which is sorted and so may differ from g_UserTables.
  for (HTREEITEM t = tree.GetChildItem(view.m_tablesItem); t; t = tree.GetNextSiblingItem(t))
    tableCaptions.push_back(tree.GetItemText(t).ToUtf8());
  ASSERT_EQ(tableCaptions.size(), g_UserTables.GetCount());

  const std::string dir = MakeTempDir("leftview-saving");
  g_pickedFolder = dir;
  SetSavingFolderPicker(&PickFolder);
  g_SavePathChosen = 0;

  // Tables checked (and with it every table): the tables' captions, not the folder's.
  view.OnCheckBoxClick(view.m_tablesItem);
  view.ChooseSavingPath();
  EXPECT_EQ(g_SaveAll, 0);
  // Every table's caption as the tree shows it, in catalogue order (the tree itself is sorted).
  std::vector<std::string> listed = CheckedCaptions(), shown = tableCaptions;
  // Both lists are sorted because only their contents are compared here; the order is checked
  // separately below.
  std::sort(listed.begin(), listed.end());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(listed, shown);
  std::vector<std::string> catalogueOrder, listedNames;
  for (const _SYSOBJECTS& table : g_UserTables) catalogueOrder.push_back(table.m_name.ToUtf8());
  // Reduces each caption to the bare table name, so that the unsorted list can be compared with
  // the catalogue, entry by entry.
  for (const std::string& caption : CheckedCaptions())
    listedNames.push_back(TableNameOfCaption(CString::FromUtf8(caption)).ToUtf8());
  EXPECT_EQ(listedNames, catalogueOrder);
  EXPECT_EQ(g_SavePathChosen, 1);

  // Programmability too: the whole database, the list empty.
  view.OnCheckBoxClick(view.m_programmabilityItem);
  // The Tables check from before still stands, so both folders are now checked, which means the
  // whole database, as in the second case of the SavingTree test.
  EXPECT_EQ(view.CollectCheckedObjects(), 1);
  view.ChooseSavingPath();
  EXPECT_EQ(g_SaveAll, 1);
  EXPECT_TRUE(CheckedCaptions().empty());

  // This test has no fixture to put the picker back, so it does so itself.
  SetSavingFolderPicker(nullptr);
  frame->DestroyWindow();
  // These handles belonged to the tree that has just been destroyed and would mean nothing to a
  // later test.
  g_TableHandles.RemoveAll();
  std::error_code ignored;
  fs::remove_all(fs::u8path(dir), ignored);
}

}  // namespace
