// The open-database dialog on a user-interface thread of its own, with the file chooser replaced so
// that Select picks a given path: what Select shows and remembers, Start's exclusive open and its
// refusals, each with its reason (a file in use, a missing file, a folder), Cancel.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/File64.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/Browse.h"
#include "shell/ProductStrings.h"
#include "shell/ShellState.h"
#include "tests/gui/DialogLayout.h"
#include "tests/gui/SkinCapture.h"

namespace {

// The dialog's thread reads this without a lock, so each test sets it before opening the dialog.
std::wstring g_choice;       // what the replaced chooser picks; empty: the user cancels
std::atomic<int> g_asked{0};  // how often the chooser was asked

// Runs on the dialog's thread. The call is counted before the choice is looked at, so a cancelled
// choice counts too, and it leaves path untouched.
bool ChooseGiven(HWND, CString* path) {
  ++g_asked;
  if (g_choice.empty()) return false;
  *path = FromW(g_choice.c_str());
  return true;
}

// Looks every 10 ms, and once more after the time is up, so a condition met during the last sleep
// still counts.
template <class Pred>
bool WaitFor(Pred pred, int timeoutMs = 3000) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    if (pred()) return true;
    ::Sleep(10);
  }
  return pred();
}

std::wstring Text(HWND window) {
  wchar_t buffer[1024] = L"";
  ::SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

struct BoxSearch {
  HWND found = nullptr;
};
// The window class alone does not tell a message box, since the Browse dialog has it too; the
// child 0xFFFF is the box's text. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK FindMessageBox(HWND window, LPARAM param) {
  wchar_t cls[16] = L"";
  ::GetClassNameW(window, cls, 16);
  if (lstrcmpW(cls, L"#32770") == 0 && ::IsWindowVisible(window) && ::GetDlgItem(window, 0xFFFF)) {
    reinterpret_cast<BoxSearch*>(param)->found = window;
    return FALSE;
  }
  return TRUE;
}

// The modal dialog runs on m_ui while the test's thread sends it messages. Each Open must be
// followed by Finish or Cancel before the next Open, because assigning to a std::thread that is
// still joinable terminates the program.
class BrowseDialog : public ::testing::Test {
 protected:
  // Open finds the dialog by g_WindowTitle, so the strings must be ready before the first test.
  static void SetUpTestSuite() { InitProductStrings(); }

  void SetUp() override {
    SetMdfFileChooser(&ChooseGiven);
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    m_folder = std::wstring(temp) + L"TovanelBrowseTest";
    ::CreateDirectoryW(m_folder.c_str(), nullptr);
    m_file = m_folder + L"\\Sales.mdf";
    // The file holds just four bytes and is no database; the tests expect Start to succeed with
    // it, so they cover the opening and not the contents.
    HANDLE file = ::CreateFileW(m_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, "page", 4, &written, nullptr);
    ::CloseHandle(file);
    g_choice = m_file;
    g_asked = 0;
    g_AnalysisRunning = 0;
  }

  // The order matters: the dialog's thread ends before the globals it works with are reset, and
  // g_MdfFile is closed before the deletion, which an exclusively held file would refuse.
  void TearDown() override {
    Cancel();
    if (g_MdfFile.IsOpen()) g_MdfFile.Close();
    g_MdfPath = CString();
    g_AnalysisRunning = 0;
    SetMdfFileChooser(nullptr);
    ::DeleteFileW(m_file.c_str());
    ::RemoveDirectoryW(m_folder.c_str());
  }

  void Open() {
    m_result = 0;
    m_dialogWnd = nullptr;
    m_ui = std::thread([this] {
      m_uiThread = ::GetCurrentThreadId();
      CBrowse dialog;
      m_result = dialog.DoModal();
    });
    // The message boxes have the same class and title as the dialog, so the Start button is what
    // identifies it. A failed assertion here returns from Open only, not from the calling test.
    ASSERT_TRUE(WaitFor([this] {
      m_dialogWnd = ::FindWindowW(L"#32770", g_WindowTitle);
      return m_dialogWnd && ::IsWindowVisible(m_dialogWnd) && ::GetDlgItem(m_dialogWnd, IDC_START);
    })) << "the dialog did not appear";
  }
  // Clicks a button of the dialog; returns once the dialog's thread has handled the click.
  void Click(int id) {
    ::SendMessageW(m_dialogWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
  }
  // Only waits and closes nothing, so the dialog must already be ending; otherwise the join
  // blocks. The result is read after the join, when it is final.
  INT_PTR Finish() {
    if (m_ui.joinable()) m_ui.join();
    return m_result;
  }
  // Does nothing once the thread is joined, so a test may call it and TearDown may call it again.
  void Cancel() {
    if (m_ui.joinable()) {
      if (::IsWindow(m_dialogWnd)) ::PostMessageW(m_dialogWnd, WM_COMMAND, IDCANCEL, 0);
      m_ui.join();
    }
  }
  HWND Item(int id) const { return ::GetDlgItem(m_dialogWnd, id); }
  // Searches only the windows of the dialog's thread, and returns null when no box shows up within
  // the three seconds of WaitFor.
  HWND WaitForMessageBox() {
    BoxSearch search;
    WaitFor([&] {
      ::EnumThreadWindows(m_uiThread, FindMessageBox, reinterpret_cast<LPARAM>(&search));
      return search.found != nullptr;
    });
    return search.found;
  }
  bool DialogEnded() { return WaitFor([this] { return !::IsWindow(m_dialogWnd); }); }

  std::wstring m_folder, m_file;
  std::thread m_ui;
  std::atomic<DWORD> m_uiThread{0};
  std::atomic<INT_PTR> m_result{0};
  HWND m_dialogWnd = nullptr;
};

// Works on its own copy by length, using the system's case rules.
std::wstring Upper(std::wstring text) {
  ::CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

// The probe shares reading and writing itself, so a sharing violation means that the handle
// already open refuses readers, even when this same process holds it. A missing file fails with
// another error and gives false.
bool HeldExclusively(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

TEST_F(BrowseDialog, SelectShowsThePathAsChosenAndStartOpensTheFileExclusively) {
  Open();
  EXPECT_EQ(Text(m_dialogWnd), L" Velrano for Sql Server");
  EXPECT_FALSE(::IsWindowEnabled(Item(IDC_START))) << "Start waits for a file";
  Click(IDC_SELECT_FILE);
  EXPECT_EQ(g_asked.load(), 1);
  EXPECT_EQ(Text(Item(IDC_FILE_PATH)), m_file) << "the label keeps the letter case";
  // Select stores the path in upper case, so Sales.mdf is SALES.MDF here while the label shows it
  // as chosen.
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(g_MdfPath.c_str())), Upper(m_file));
  EXPECT_TRUE(::IsWindowEnabled(Item(IDC_START)));
  Click(IDC_START);
  ASSERT_TRUE(DialogEnded());
  EXPECT_EQ(Finish(), IDOK);
  EXPECT_EQ(g_AnalysisRunning, 1);
  EXPECT_TRUE(g_MdfFile.IsOpen());
  EXPECT_TRUE(HeldExclusively(m_file));

  // The file already open is closed first and opened again.
  Open();
  Click(IDC_SELECT_FILE);
  // If the handle of the first run were still open, this exclusive open would fail with a sharing
  // violation.
  Click(IDC_START);
  ASSERT_TRUE(DialogEnded());
  EXPECT_EQ(Finish(), IDOK);
  EXPECT_TRUE(g_MdfFile.IsOpen());
}

TEST_F(BrowseDialog, CancelAfterASelectionLeavesNoPath) {
  Open();
  Click(IDC_SELECT_FILE);
  // The path is stored at Select already, before Start, which is why Cancel has something to
  // clear.
  ASSERT_FALSE(g_MdfPath.IsEmpty());
  Click(IDCANCEL);
  ASSERT_TRUE(DialogEnded());
  EXPECT_EQ(Finish(), IDCANCEL);
  EXPECT_TRUE(g_MdfPath.IsEmpty());
  EXPECT_FALSE(g_MdfFile.IsOpen());
}

TEST_F(BrowseDialog, CancelledChooserChangesNothing) {
  g_choice.clear();
  Open();
  Click(IDC_SELECT_FILE);
  EXPECT_EQ(g_asked.load(), 1);
  EXPECT_EQ(Text(Item(IDC_FILE_PATH)), L"");
  EXPECT_FALSE(::IsWindowEnabled(Item(IDC_START)));
}

// Every label and button shows whole with the font in use, over a picture (banner, bottom band) that
// reaches the dialog's edges; also with a path chosen.
TEST_F(BrowseDialog, LabelsShowWholeOverAPictureThatFillsTheDialog) {
  Open();
  Click(IDC_SELECT_FILE);
  // Each cut label is a failure of its own, so one run names them all.
  for (const std::string& c : CutLabels(m_dialogWnd)) ADD_FAILURE() << "cut off: " << c;
  std::string covered;
  EXPECT_TRUE(PictureCoversClient(m_dialogWnd, Item(IDC_BROWSE_PICTURE), &covered)) << covered;
  RECT window;
  ::GetWindowRect(m_dialogWnd, &window);
  ::RedrawWindow(m_dialogWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ::Sleep(200);
  EXPECT_TRUE(SaveArtifact(CaptureScreenRect(window), L"open-dialog.bmp"));
}

TEST_F(BrowseDialog, AFileInUseIsRefusedAndStartWaitsForAnotherChoice) {
  // Share mode 0 refuses every further open for reading or writing until holder is closed at the
  // end of the test.
  HANDLE holder = ::CreateFileW(m_file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  Open();
  Click(IDC_SELECT_FILE);
  ::PostMessageW(m_dialogWnd, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDC_START)));
  // Start was posted and not sent through Click: the message box runs inside the click's handler,
  // so a sent click would not return before the box closed, and the code below is what closes it.
  HWND box = WaitForMessageBox();
  ASSERT_NE(box, nullptr) << "Start tells that the file is in use";
  EXPECT_EQ(Text(box), L" Velrano for Sql Server");
  EXPECT_EQ(Text(::GetDlgItem(box, 0xFFFF)), L"The selected file is already being used by another process.");
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !::IsWindow(box); }));
  ::SendMessageW(m_dialogWnd, WM_NULL, 0, 0);
  // The WM_NULL sent just before is answered once the dialog's thread handles messages again after
  // the box, so these checks see what Start left behind.
  EXPECT_TRUE(::IsWindow(m_dialogWnd)) << "the dialog stays open";
  EXPECT_FALSE(::IsWindowEnabled(Item(IDC_START)));
  EXPECT_EQ(Text(Item(IDC_FILE_PATH)), L"");
  EXPECT_EQ(g_AnalysisRunning, 1) << "set by Start; the caller clears it after Cancel";
  EXPECT_FALSE(g_MdfFile.IsOpen());
  ::CloseHandle(holder);
}

// A chosen path that is no file that may be opened is refused with the system's reason; the dialog stays.
TEST_F(BrowseDialog, StartTellsWhyAPathCannotBeOpened) {
  const struct {
    std::wstring path, message;
  } cases[] = {
      {m_folder + L"\\gone.mdf", L"No such file exists."},
      {m_folder, L"The selected file cannot be opened: it is a folder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    g_choice = c.path;
    Open();
    Click(IDC_SELECT_FILE);
    ::PostMessageW(m_dialogWnd, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDC_START)));
    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text(::GetDlgItem(box, 0xFFFF)), c.message);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(box); }));
    ::SendMessageW(m_dialogWnd, WM_NULL, 0, 0);
    EXPECT_TRUE(::IsWindow(m_dialogWnd));
    EXPECT_FALSE(g_MdfFile.IsOpen());
    // Joins the thread, so that the next case can open a dialog of its own with another path.
    Cancel();
  }
}

}  // namespace
