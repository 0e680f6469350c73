// The frame's Save on a real analysed file: the folder picked, the marker file present while the saving
// dialog runs and gone afterwards, the closing message; and Save refused while records load.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "browser/win/LeftView.h"
#include "browser/win/LeftViewSaving.h"
#include "export/SaveSelection.h"
#include "export/win/FileSaving.h"
#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/ProductStrings.h"
#include "shell/ShellState.h"
#include "shell/TovanelDoc.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

// Globals, because the picker is installed as a plain function pointer and has no object to carry
// them. SetUp sets both before it installs the picker.
std::string g_pickedFolder;
std::atomic<int> g_pickerAsked{0};

// Takes the place of the folder dialog: it hands out the temporary folder, reports a choice with
// true and counts the call, so a test can also prove that nobody was asked.
bool PickTempFolder(HWND, CString* folder) {
  ++g_pickerAsked;
  *folder = CString::FromUtf8(g_pickedFolder);
  return true;
}

// Runs on the watcher's thread, so the send waits until the window's own thread handles it. The
// buffer is zeroed, so a null window gives an empty string; longer texts are cut at 511
// characters.
std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  ::SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

// Travels through the enumeration's LPARAM: childId goes in, found comes out and stays null
// without a match.
struct Search {
  int childId;
  HWND found = nullptr;
};
// #32770 is the system's window class for dialogs, message boxes included, so the child id is what
// tells them apart. FALSE ends the enumeration at the first match.
BOOL CALLBACK FindDialogWith(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t cls[16] = {};
  ::GetClassNameW(window, cls, 16);
  if (lstrcmpW(cls, L"#32770") == 0 && ::IsWindowVisible(window) && ::GetDlgItem(window, search->childId)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}
HWND FindThreadDialog(DWORD thread, int childId) {
  Search search{childId};
  ::EnumThreadWindows(thread, FindDialogWith, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Acts as the user while a command runs modally on the test's thread: notes whether the marker file
// exists while the saving dialog shows, then reads and closes the message box that ends the command.
class Watcher {
 public:
  // Has to be constructed before the modal command starts, since that call blocks the test's
  // thread. It polls every 10 ms for about 60000 ms and then gives up with m_message empty.
  explicit Watcher(DWORD uiThread) {
    m_thread = std::thread([this, uiThread] {
      for (int waited = 0; waited < 60000; waited += 10) {
        if (HWND saving = FindThreadDialog(uiThread, IDC_SAVE_STOP)) {
          // Taken only at the first sighting, because g_SavePath is empty again once the command
          // is over.
          if (!m_sawSaving) m_markerPath = g_SavePath.ToUtf8() + "tempBRV.dat";
          m_sawSaving = true;
          if (fs::exists(fs::u8path(m_markerPath))) m_sawMarker = true;
          (void)saving;
        } else if (HWND box = FindThreadDialog(uiThread, 0xFFFF)) {
          // The text is read before IDOK is posted, as the box is gone afterwards. 0xFFFF is the
          // id of a message box's text control.
          m_message = TextOf(::GetDlgItem(box, 0xFFFF));
          ::PostMessageW(box, WM_COMMAND, IDOK, 0);
          return;
        }
        ::Sleep(10);
      }
    });
  }
  ~Watcher() { Join(); }
  // Call this before reading m_message or m_markerPath: they are plain strings written by the
  // thread, and the join is what makes them complete. A second call, from the destructor, does
  // nothing.
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  std::wstring m_message;
  std::string m_markerPath;
  std::atomic<bool> m_sawSaving{false};
  std::atomic<bool> m_sawMarker{false};

 private:
  std::thread m_thread;
};

class SaveCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    InitProductStrings();
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    m_context.m_pCurrentDoc = &m_doc;
    m_context.m_pNewViewClass = &CLeftView::classCLeftView;
    m_frame = new CMainFrame;
    ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, &m_context));
    m_frame->m_pDoc = &m_doc;
    m_frame->InitialUpdateFrame();
    m_frame->MoveWindow(0, 0, 1000, 700);
    m_frame->ShowWindow(SW_SHOW);
    PumpFor(30);
    g_pickedFolder = MakeTempDir("save-command");
    g_pickerAsked = 0;
    // The picker is global too, so TearDown sets it back to nullptr.
    SetSavingFolderPicker(&PickTempFolder);
  }
  void TearDown() override {
    SetSavingFolderPicker(nullptr);
    if (m_frame && m_frame->m_hWnd) m_frame->DestroyWindow();
    if (g_MdfFile.IsOpen()) g_MdfFile.Close();
    g_AnalysisRunning = g_InsertionRunning = g_SaveEnabled = 0;
    // May still point to a worker local to the test body, which no longer exists here.
    g_pRecordThread = nullptr;
    // With an error code, remove_all reports a failed delete instead of throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(fs::u8path(g_pickedFolder), ignored);
  }
  // Analyses the fixture as the workers do (here on this thread) and checks the tree's root.
  void AnalyseAndCheckRoot(const char* name) {
    ASSERT_TRUE(OpenDataFile(MdfPath(name)));
    g_MdfPath = CString::FromUtf8(MdfPath(name)).MakeUpper();
    g_AnalysisRunning = 1;
    CLeftView::AnalyseAndFillTree(&m_doc);
    ASSERT_TRUE(m_doc.m_pLeftView);
    CTreeCtrl& tree = m_doc.m_pLeftView->GetTreeCtrl();
    // A tree that was never filled holds just its root, so more than 3 items shows that the
    // analysis added some.
    ASSERT_GT(tree.GetCount(), 3u);
    tree.SetCheck(tree.GetRootItem(), TRUE);
  }

  CTovanelDoc m_doc;
  CCreateContext m_context;
  CMainFrame* m_frame = nullptr;
};

TEST_F(SaveCommand, SavesIntoThePickedFolderWithTheMarkerOnlyWhileTheDialogRuns) {
  AnalyseAndCheckRoot("v655-nerddinner");
  Watcher watcher(::GetCurrentThreadId());
  // Returns only after the saving dialog and the closing message box are gone; the watcher closes
  // the box.
  m_frame->OnSave();
  watcher.Join();
  EXPECT_EQ(g_pickerAsked.load(), 1);
  EXPECT_TRUE(watcher.m_sawSaving) << "the saving dialog ran";
  EXPECT_TRUE(watcher.m_sawMarker) << "tempBRV.dat exists while the dialog runs";
  EXPECT_EQ(watcher.m_message, L"Saving Completed Successfully.");
  ASSERT_FALSE(watcher.m_markerPath.empty());
  EXPECT_FALSE(fs::exists(fs::u8path(watcher.m_markerPath))) << "the marker is deleted afterwards";
  const fs::path output = fs::u8path(watcher.m_markerPath).parent_path();
  EXPECT_TRUE(fs::exists(output / "CreateDatabase.sql")) << "the saving wrote its files";
  // The command has to leave its globals as they were before it: no path, nothing chosen, nothing
  // finished.
  EXPECT_TRUE(g_SavePath.IsEmpty());
  EXPECT_EQ(g_SavePathChosen, 0);
  EXPECT_EQ(g_SaveFinished, 0);
}

TEST_F(SaveCommand, IsRefusedWhileARecordWorkerExists) {
  CWorkerThread recordWorker;  // never started: its reference alone says records load
  g_pRecordThread = &recordWorker;
  Watcher watcher(::GetCurrentThreadId());
  m_frame->OnSave();
  watcher.Join();
  EXPECT_EQ(watcher.m_message, L"Cannot save. First stop the process and then save.");
  EXPECT_EQ(g_pickerAsked.load(), 0) << "no folder is asked for";
  EXPECT_FALSE(watcher.m_sawSaving);
}

}  // namespace
