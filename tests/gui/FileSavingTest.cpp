// The saving dialog on a real analysed data file, run modally on a user-interface thread of its own
// while the test acts as the user: it watches the labels and bars, pauses, asks to stop, answers the
// questions and lets the dialog close itself. Its files are compared with an uninterrupted saving of
// the same file made without any window.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "export/OutputLayout.h"
#include "export/SaveFailures.h"
#include "export/SaveProgress.h"
#include "export/SaveSelection.h"
#include "export/SavingWriter.h"
#include "export/win/FileSaving.h"
#include "platform/File64.h"
#include "platform/Pause.h"
#include "platform/TextFileWriter.h"
#include "reader/MdfRepair.h"
#include "res/resource.h"
#include "shell/ProductStrings.h"
#include "shell/ShellState.h"
#include "tests/gui/DialogLayout.h"
#include "tests/gui/SkinCapture.h"
#include "tests/support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

using FileTree = std::map<std::string, std::string>;  // relative path -> content

FileTree ReadTree(const std::string& dir) {
  FileTree tree;
  for (const auto& entry : fs::recursive_directory_iterator(fs::u8path(dir))) {
    const std::string relative = fs::relative(entry.path(), fs::u8path(dir)).generic_u8string();
    tree[relative + (entry.is_directory() ? "/" : "")] =
        entry.is_directory() ? std::string() : ReadWholeFile(entry.path().u8string());
  }
  return tree;
}

std::map<std::string, uintmax_t> Sizes(const std::string& dir) {
  std::map<std::string, uintmax_t> sizes;
  for (const auto& entry : fs::recursive_directory_iterator(fs::u8path(dir)))
    if (entry.is_regular_file()) sizes[entry.path().generic_u8string()] = entry.file_size();
  return sizes;
}

// Files whose last line is complete: every script and batch file but the four module batch files,
// whose "cd" line the module writer ends only when it starts.
void ExpectOnlyCompleteLines(const FileTree& tree) {
  const char* openEnded[] = {"Procedure.bat", "Functions.bat", "Triggers.bat", "View.bat"};
  for (const auto& [path, content] : tree) {
    if (path.back() == '/' || content.empty()) continue;
    bool exempt = false;
    for (const char* name : openEnded) exempt |= path == name;
    if (exempt) continue;
    EXPECT_EQ(content.substr(content.size() - std::min<size_t>(2, content.size())), "\r\n")
        << path << " ends inside a line";
  }
}

template <class Pred>
bool WaitFor(Pred pred, int timeoutMs = 5000) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    if (pred()) return true;
    ::Sleep(10);
  }
  return pred();
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

struct OwnedBoxSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK FindOwnedBox(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<OwnedBoxSearch*>(param);
  wchar_t cls[32] = {};
  ::GetClassNameW(window, cls, 32);
  if (std::wstring(cls) == L"#32770" && ::GetWindow(window, GW_OWNER) == search->owner &&
      ::IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

class FileSavingDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitProductStrings();
    s_open = OpenDataFile(MdfPath("v655-pubs"));
    if (!s_open) return;
    CMdf_Repair reader;
    reader.SetHost(&NullProgressSink());
    g_AnalysisRunning = 1;
    reader.CheckFileVersion();
    g_AnalysisRunning = 0;
    // The reference: the same saving without a window, pauses or questions.
    s_referenceDir = MakeTempDir("saving-reference");
    SelectOutput(s_referenceDir);
    StartSaving();
    CSavingWriter writer(NullProgressSink());
    writer.RunSaving(nullptr);
    s_reference = ReadTree(s_referenceDir);
  }

  static void TearDownTestSuite() {
    if (g_MdfFile.IsOpen()) g_MdfFile.Close();
    std::error_code ignored;
    fs::remove_all(fs::u8path(s_referenceDir), ignored);
  }

  // A whole-database saving into dir, as the frame hands it to the dialog.
  static void SelectOutput(const std::string& dir) {
    g_SavePath = CString::FromUtf8(dir) + kPathSeparator;
    g_SaveAll = 1;
    g_CheckedObjects.RemoveAll();
    g_ObjectsDone = g_ObjectsTotal = 0;
    g_SaveFinished = 0;
    ResetSaveFailures();
  }

  void SetUp() override {
    ASSERT_TRUE(s_open) << "v655-pubs did not open";
    ASSERT_GT(s_reference.size(), 20u) << "the reference saving wrote too little";
    m_dir = MakeTempDir("saving-dialog");
    SelectOutput(m_dir);
  }

  void TearDown() override {
    // A failed test must not leave the dialog or its worker behind: answer Yes to whatever asks, or ask.
    SetPacing(false);
    for (int attempt = 0; attempt < 20 && m_hWnd && ::IsWindow(m_hWnd); ++attempt) {
      OwnedBoxSearch search{m_hWnd, nullptr};
      ::EnumWindows(&FindOwnedBox, reinterpret_cast<LPARAM>(&search));
      if (search.found) Answer(search.found, IDYES);
      else if (attempt > 5) ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
      ::Sleep(250);
    }
    if (m_ui.joinable()) m_ui.join();
    std::error_code ignored;
    fs::remove_all(fs::u8path(m_dir), ignored);
  }

  // ownerRect: when given, the dialog is owned by a window there (made on the dialog's thread), as
  // the main window owns it.
  void Open(const RECT* ownerRect = nullptr) {
    m_ui = std::thread([this, ownerRect] {
      CWnd owner;
      if (ownerRect)
        owner.Attach(::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, ownerRect->left, ownerRect->top,
                                       ownerRect->right - ownerRect->left, ownerRect->bottom - ownerRect->top,
                                       nullptr, nullptr, nullptr, nullptr));
      CFileSaving dialog(ownerRect ? &owner : nullptr);
      m_dialog = &dialog;
      m_result = dialog.DoModal();
      m_dialog = nullptr;
      if (ownerRect) ::DestroyWindow(owner.Detach());
    });
    ASSERT_TRUE(WaitFor([this] {
      m_hWnd = ::FindWindowW(L"#32770", g_WindowTitle);
      return m_hWnd && ::IsWindowVisible(m_hWnd);
    })) << "the saving dialog did not appear";
  }

  // Waits for the dialog to end; its result.
  INT_PTR WaitClosed(int timeoutMs = 10000) {
    EXPECT_TRUE(WaitFor([this] { return !::IsWindow(m_hWnd); }, timeoutMs)) << "the dialog stayed open";
    if (!::IsWindow(m_hWnd) && m_ui.joinable()) m_ui.join();
    m_hWnd = nullptr;
    return m_result.load();
  }

  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
  void Click(int id) { ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id))); }
  int Bar(int id) const { return static_cast<int>(::SendMessageW(Item(id), PBM_GETPOS, 0, 0)); }

  // The question box owned by the dialog, once it shows.
  HWND WaitQuestion() {
    OwnedBoxSearch search{m_hWnd, nullptr};
    WaitFor([&] {
      ::EnumWindows(&FindOwnedBox, reinterpret_cast<LPARAM>(&search));
      return search.found != nullptr;
    });
    return search.found;
  }
  void Answer(HWND box, int button) { ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }
  void ExpectAbortQuestion(HWND box) {
    ASSERT_NE(box, nullptr) << "no question";
    EXPECT_EQ(TextOf(box), std::wstring(g_ProductName));
    EXPECT_EQ(TextOf(::GetDlgItem(box, 0xFFFF)), L"Saving is in Progress, do you want to abort ?");
    EXPECT_NE(::GetDlgItem(box, IDYES), nullptr);
    EXPECT_NE(::GetDlgItem(box, IDNO), nullptr);
  }

  // Pacing on, so that the saving takes long enough to act on it; waits until rows are being written.
  void OpenPacedAndWaitForRows() {
    SetPacing(true);
    Open();
    ASSERT_TRUE(WaitFor([this] {
      const std::wstring records = TextOf(Item(kLabelRecords));
      return !records.empty() && records != L"1/1" && records.rfind(L"0/", 0) != 0;
    }, 15000)) << "no rows were written";
  }

  static bool s_open;
  static std::string s_referenceDir;
  static FileTree s_reference;

  std::string m_dir;
  std::thread m_ui;
  std::atomic<CFileSaving*> m_dialog{nullptr};
  std::atomic<INT_PTR> m_result{-2};
  HWND m_hWnd = nullptr;
};

bool FileSavingDialog::s_open = false;
std::string FileSavingDialog::s_referenceDir;
FileTree FileSavingDialog::s_reference;

TEST_F(FileSavingDialog, WritesWhatTheWindowlessSavingWritesAndClosesItselfWhenDone) {
  Open();
  // Its face: the product title, the close item greyed, Stop the default button and focused.
  EXPECT_EQ(TextOf(m_hWnd), std::wstring(g_WindowTitle));
  UINT closeState = ::GetMenuState(::GetSystemMenu(m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
  EXPECT_TRUE(closeState & MF_GRAYED);
  EXPECT_NE(::SendMessageW(m_hWnd, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(LOWORD(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)), IDC_SAVE_STOP);

  EXPECT_EQ(WaitClosed(), IDOK);
  EXPECT_EQ(g_SaveFinished, 1);
  EXPECT_EQ(g_pSavingThread, nullptr);
  EXPECT_EQ(SaveFailureCount(), 0);
  EXPECT_EQ(ReadTree(m_dir), s_reference);
}

TEST_F(FileSavingDialog, OpensCentredOnItsOwnerWithThreeLinesForThePath) {
  const RECT owner = {40, 30, 1140, 930};
  Open(&owner);
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  EXPECT_NEAR((r.left + r.right) / 2, (owner.left + owner.right) / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
  // The path label holds three whole lines of its font (a long path's display form needs them).
  HWND label = Item(kLabelSavedPath);
  HDC dc = ::GetDC(label);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics;
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(label, dc);
  RECT client;
  ::GetClientRect(label, &client);
  EXPECT_GE(client.bottom, 3 * metrics.tmHeight);
  // Every label shows whole with the font in use, over a picture that fills the dialog.
  for (const std::string& c : CutLabels(m_hWnd)) ADD_FAILURE() << "cut off: " << c;
  std::string covered;
  EXPECT_TRUE(PictureCoversClient(m_hWnd, Item(IDC_SAVE_PICTURE), &covered)) << covered;
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_TRUE(SaveArtifact(CaptureScreenRect(window), L"saving-dialog.bmp"));
  EXPECT_EQ(WaitClosed(), IDOK);
}

TEST_F(FileSavingDialog, LabelsAndBarsMoveWhileTheWorkerWrites) {
  OpenPacedAndWaitForRows();
  // The row step shows "written/expected" and moves the current bar; the path and object labels name
  // what is being written.
  std::wstring shownPath = TextOf(Item(kLabelSavedPath));
  shownPath.erase(std::remove(shownPath.begin(), shownPath.end(), L' '), shownPath.end());  // a long path's break
  EXPECT_NE(shownPath.find(L"Tables_Data"), std::wstring::npos) << "path label";
  EXPECT_FALSE(TextOf(Item(kLabelObjectName)).empty());
  EXPECT_FALSE(TextOf(Item(kLabelObjectType)).empty());
  const std::wstring firstRecords = TextOf(Item(kLabelRecords));
  const int firstBar = Bar(kBarCurrent);
  EXPECT_TRUE(WaitFor([&] { return TextOf(Item(kLabelRecords)) != firstRecords; }, 3000)) << "rows stand still";
  EXPECT_TRUE(WaitFor([&] { return Bar(kBarCurrent) != firstBar; }, 5000)) << "the current bar stands still";
  // The objects' count and the overall bar follow once a table is done.
  EXPECT_TRUE(WaitFor([&] { return TextOf(Item(kLabelObjects)).find(L'/') != std::wstring::npos; }, 15000));
  EXPECT_GT(Bar(kBarOverall), 0);

  Click(IDC_SAVE_STOP);
  HWND box = WaitQuestion();
  ASSERT_NE(box, nullptr);
  Answer(box, IDYES);
  EXPECT_EQ(WaitClosed(3000), IDOK);
}

TEST_F(FileSavingDialog, PauseAndAStopAnsweredNoLeaveTheFilesOfAnUninterruptedSaving) {
  OpenPacedAndWaitForRows();
  // Esc never closes the dialog.
  ::PostMessageW(Item(IDC_SAVE_STOP), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  ::PostMessageW(Item(IDC_SAVE_STOP), WM_KEYUP, VK_ESCAPE, 0xC0010001);
  ::Sleep(300);
  ASSERT_TRUE(::IsWindow(m_hWnd)) << "Esc closed the dialog";

  // Pause: the worker is held, Stop is disabled, the button offers Resume and no file grows.
  Click(IDC_SAVE_PAUSE);
  ASSERT_TRUE(WaitFor([this] { return TextOf(Item(IDC_SAVE_PAUSE)) == L"Resume"; })) << "not paused";
  EXPECT_FALSE(::IsWindowEnabled(Item(IDC_SAVE_STOP)));
  EXPECT_EQ(g_SavePaused, 1);
  const auto pausedSizes = Sizes(m_dir);
  const std::wstring pausedRecords = TextOf(Item(kLabelRecords));
  ::Sleep(1200);
  EXPECT_EQ(Sizes(m_dir), pausedSizes) << "a file grew while paused";
  EXPECT_EQ(TextOf(Item(kLabelRecords)), pausedRecords);

  // Resume: Stop enabled again, the button reads Pause, the rows go on.
  Click(IDC_SAVE_PAUSE);
  ASSERT_TRUE(WaitFor([this] { return TextOf(Item(IDC_SAVE_PAUSE)) == L"Pause"; })) << "not resumed";
  EXPECT_TRUE(::IsWindowEnabled(Item(IDC_SAVE_STOP)));
  EXPECT_EQ(g_SavePaused, 0);
  EXPECT_TRUE(WaitFor([&] { return Sizes(m_dir) != pausedSizes; }, 3000)) << "the saving did not go on";

  // Enter presses Stop, the default button: the question, the worker held meanwhile; No goes on.
  ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_SAVE_STOP)), TRUE);
  ::PostMessageW(Item(IDC_SAVE_STOP), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  ::PostMessageW(Item(IDC_SAVE_STOP), WM_KEYUP, VK_RETURN, 0xC01C0001);
  HWND box = WaitQuestion();
  ExpectAbortQuestion(box);
  const auto askedSizes = Sizes(m_dir);
  ::Sleep(800);
  EXPECT_EQ(Sizes(m_dir), askedSizes) << "a file grew while the question was asked";
  Answer(box, IDNO);
  EXPECT_TRUE(WaitFor([&] { return Sizes(m_dir) != askedSizes; }, 3000)) << "No did not let the saving go on";

  SetPacing(false);
  EXPECT_EQ(WaitClosed(), IDOK);
  EXPECT_EQ(g_SaveFinished, 1);
  EXPECT_EQ(SaveFailureCount(), 0);
  EXPECT_EQ(ReadTree(m_dir), s_reference);
}

TEST_F(FileSavingDialog, StopAnsweredYesEndsTheWorkerAtASafePointAndClosesWithoutFinishing) {
  OpenPacedAndWaitForRows();
  Click(IDC_SAVE_STOP);
  HWND box = WaitQuestion();
  ExpectAbortQuestion(box);
  Answer(box, IDYES);
  EXPECT_EQ(WaitClosed(3000), IDOK);
  EXPECT_EQ(g_SaveFinished, 0);
  EXPECT_EQ(g_pSavingThread, nullptr);

  // Files written so far stay, each with complete lines; the saving did not get to its end.
  const FileTree written = ReadTree(m_dir);
  EXPECT_TRUE(written.count("Import.bat"));
  EXPECT_NE(written, s_reference);
  ExpectOnlyCompleteLines(written);
  for (const auto& [path, content] : written) {
    if (path.rfind("Tables_Data/", 0) != 0 || content.empty()) continue;
    // Every line of a data script is one whole statement, as in the uninterrupted saving.
    const std::string& whole = s_reference.at(path);
    EXPECT_EQ(whole.compare(0, content.size(), content), 0) << path << " is not a prefix of the whole script";
  }
}

TEST_F(FileSavingDialog, CloseRequestWhilePausedAnsweredYesEndsWithCancelAndLeavesPauseWorking) {
  OpenPacedAndWaitForRows();
  Click(IDC_SAVE_PAUSE);
  ASSERT_TRUE(WaitFor([this] { return g_SavePaused == 1; })) << "not paused";
  // A close request answered No changes nothing.
  ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  HWND box = WaitQuestion();
  ExpectAbortQuestion(box);
  Answer(box, IDNO);
  ::Sleep(300);
  ASSERT_TRUE(::IsWindow(m_hWnd));
  EXPECT_EQ(g_SavePaused, 1);

  ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  box = WaitQuestion();
  ASSERT_NE(box, nullptr);
  Answer(box, IDYES);
  EXPECT_EQ(WaitClosed(3000), IDCANCEL);
  EXPECT_EQ(g_SavePaused, 0);
  EXPECT_EQ(g_SaveFinished, 0);
  EXPECT_EQ(g_pSavingThread, nullptr);
  ExpectOnlyCompleteLines(ReadTree(m_dir));
}

TEST_F(FileSavingDialog, LostFilesAndAFailingDataFileEndTheSavingAsIncompleteNotTheProcess) {
  // A folder where a script should be, and a data file whose every read fails.
  fs::create_directories(fs::u8path(m_dir) / "CreateDatabase.sql");
  g_MdfFile.Close();
  Open();
  const INT_PTR result = WaitClosed();
  s_open = OpenDataFile(MdfPath("v655-pubs"));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(g_pSavingThread, nullptr);
  EXPECT_GE(SaveFailureCount(), 1);
  EXPECT_NE(SavingOutcomeMessage(), CString("Saving Completed Successfully."));
  ExpectOnlyCompleteLines(ReadTree(m_dir));
}

}  // namespace
