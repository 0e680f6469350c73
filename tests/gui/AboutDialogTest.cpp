// The About dialog with its link buttons and transparent labels, run on a user-interface thread of its
// own while the test drives it the way the user would: clicks, the mouse resting on a link, keys.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "res/AboutTargets.h"
#include "res/resource.h"
#include "shell/VlSqlAboutUs.h"
#include "tests/gui/SkinCapture.h"

namespace {

std::mutex g_openedLock;
std::vector<std::wstring> g_opened;  // targets the dialog asked to open, in order

void RecordTarget(HWND, const wchar_t* target) {
  std::lock_guard<std::mutex> lock(g_openedLock);
  g_opened.push_back(target);
}

std::vector<std::wstring> Opened() {
  std::lock_guard<std::mutex> lock(g_openedLock);
  return g_opened;
}

// Waits until pred holds, up to timeoutMs; true when it did.
template <class Pred>
bool WaitFor(Pred pred, int timeoutMs = 2000) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    if (pred()) return true;
    ::Sleep(10);
  }
  return pred();
}

const int kLinkIds[] = {IDC_ABOUT_WEBSITE1, IDC_ABOUT_WEBSITE2, IDC_ABOUT_SALES, IDC_ABOUT_SUPPORT};

class AboutDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLinkOpener(&RecordTarget);
    {
      std::lock_guard<std::mutex> lock(g_openedLock);
      g_opened.clear();
    }
    ::SetCursorPos(0, 0);  // nowhere near the dialog
    Open();
  }

  void TearDown() override {
    Close();
    SetLinkOpener(nullptr);
  }

  void Open() {
    m_result = 0;
    m_ui = std::thread([this] {
      m_uiThreadId = ::GetCurrentThreadId();
      CVlSqlAboutUs dialog;
      m_dialog = &dialog;
      m_result = dialog.DoModal();
      m_dialog = nullptr;
    });
    ASSERT_TRUE(WaitFor([this] {
      m_hWnd = ::FindWindowW(L"#32770", L"About Velrano for Sql Server");
      return m_hWnd && ::IsWindowVisible(m_hWnd) && m_dialog.load();
    })) << "the About dialog did not appear";
    Settle();
  }

  void Close() {
    if (m_hWnd && ::IsWindow(m_hWnd)) ::PostMessageW(m_hWnd, WM_COMMAND, IDOK, 0);
    if (m_ui.joinable()) m_ui.join();
    m_hWnd = nullptr;
  }

  // Lets the dialog's thread handle what is queued and paint.
  void Settle() {
    ::Sleep(150);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::SendMessageW(m_hWnd, WM_NULL, 0, 0);
  }

  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
  CURLLinkButton& Link(int id) {
    CVlSqlAboutUs& d = *m_dialog.load();
    switch (id) {
      case IDC_ABOUT_WEBSITE1: return d.m_website1;
      case IDC_ABOUT_WEBSITE2: return d.m_website2;
      case IDC_ABOUT_SALES: return d.m_sales;
      default: return d.m_support;
    }
  }
  // What the button shows now, read back from the dialog's window.
  Capture Shot(int id) {
    RECT r;
    ::GetWindowRect(Item(id), &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return CaptureClient(m_hWnd, r);
  }
  void RestMouseOn(int id) {
    RECT r;
    ::GetWindowRect(Item(id), &r);
    ::SetCursorPos(r.left + 12, (r.top + r.bottom) / 2);
  }

  std::thread m_ui;
  std::atomic<CVlSqlAboutUs*> m_dialog{nullptr};
  std::atomic<INT_PTR> m_result{0};
  DWORD m_uiThreadId = 0;
  HWND m_hWnd = nullptr;
};

TEST_F(AboutDialog, LinksAreOwnerDrawnCaptionsOfTheirTargets) {
  const wchar_t* captions[] = {TOVANEL_WIDEN(ABOUT_WEBSITE1_TEXT), TOVANEL_WIDEN(ABOUT_WEBSITE2_TEXT),
                               TOVANEL_WIDEN(ABOUT_SALES_TEXT), TOVANEL_WIDEN(ABOUT_SUPPORT_TEXT)};
  for (int i = 0; i < 4; ++i) {
    HWND link = Item(kLinkIds[i]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(::GetWindowLongPtrW(link, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << kLinkIds[i];
    wchar_t text[128] = {};
    ::GetWindowTextW(link, text, 128);
    EXPECT_STREQ(text, captions[i]);
    // Drawn in the normal link colour (the underline at least is solid).
    EXPECT_GT(Shot(kLinkIds[i]).Count(Link(kLinkIds[i]).NormalColour()), 20) << kLinkIds[i];
  }
  // The dialog keeps the program's icon.
  EXPECT_NE(::SendMessageW(m_hWnd, WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(AboutDialog, ClickedLinksOpenTheirTargetsAndStayVisitedUntilTheDialogCloses) {
  for (int id : kLinkIds) ::SendMessageW(Item(id), BM_CLICK, 0, 0);
  Settle();
  const std::vector<std::wstring> expected = {
      TOVANEL_WIDEN(ABOUT_WEBSITE1_TEXT), TOVANEL_WIDEN(ABOUT_WEBSITE2_TEXT),
      L"mailto:" TOVANEL_WIDEN(ABOUT_SALES_TEXT), L"mailto:" TOVANEL_WIDEN(ABOUT_SUPPORT_TEXT)};
  EXPECT_EQ(Opened(), expected);
  for (int id : kLinkIds) {
    EXPECT_TRUE(Link(id).IsVisited()) << id;
    EXPECT_EQ(Link(id).CurrentTextColour(), RGB(128, 0, 128)) << id;
    const Capture shot = Shot(id);
    EXPECT_GT(shot.Count(RGB(128, 0, 128)), 20) << id;
    EXPECT_EQ(shot.Count(Link(id).NormalColour()), 0) << id;
  }

  // A second run of the dialog starts with every link unvisited.
  Close();
  Open();
  for (int id : kLinkIds) {
    EXPECT_FALSE(Link(id).IsVisited()) << id;
    EXPECT_EQ(Shot(id).Count(RGB(128, 0, 128)), 0) << id;
  }
}

TEST_F(AboutDialog, RestingMouseShowsTheHoverColourAndLeavingRestoresTheLinksOwn) {
  CURLLinkButton& visited = Link(IDC_ABOUT_WEBSITE1);
  CURLLinkButton& plain = Link(IDC_ABOUT_WEBSITE2);
  ASSERT_NE(visited.HoverColour(), visited.NormalColour()) << "the system's hover and link colours are equal";
  ::SendMessageW(Item(IDC_ABOUT_WEBSITE1), BM_CLICK, 0, 0);
  Settle();
  ASSERT_TRUE(visited.IsVisited());

  struct Case { int id; CURLLinkButton* link; COLORREF after; };
  for (const Case& c : {Case{IDC_ABOUT_WEBSITE1, &visited, RGB(128, 0, 128)},
                        Case{IDC_ABOUT_WEBSITE2, &plain, plain.NormalColour()}}) {
    RestMouseOn(c.id);
    ASSERT_TRUE(WaitFor([&] { return c.link->IsHover(); })) << c.id << ": no hover";
    Settle();
    EXPECT_EQ(c.link->CurrentTextColour(), c.link->HoverColour()) << c.id;
    EXPECT_GT(Shot(c.id).Count(c.link->HoverColour()), 20) << c.id;
    // The cursor over a link is the hand.
    CURSORINFO cursor = {};
    cursor.cbSize = sizeof(cursor);
    ::GetCursorInfo(&cursor);
    EXPECT_EQ(cursor.hCursor, ::LoadCursorW(nullptr, IDC_HAND)) << c.id;

    ::SetCursorPos(0, 0);
    ASSERT_TRUE(WaitFor([&] { return !c.link->IsHover(); })) << c.id << ": no leave";
    Settle();
    EXPECT_EQ(c.link->CurrentTextColour(), c.after) << c.id;
    const Capture shot = Shot(c.id);
    EXPECT_GT(shot.Count(c.after), 20) << c.id;
    EXPECT_EQ(shot.Count(c.link->HoverColour()), 0) << c.id;
  }
}

// As it opens, the focus is on OK, the default button: Enter closes the box.
TEST_F(AboutDialog, EnterAtOnceClosesItWithOk) {
  EXPECT_EQ(LOWORD(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)), IDOK);
  GUITHREADINFO gui = {};
  gui.cbSize = sizeof(gui);
  ASSERT_TRUE(::GetGUIThreadInfo(m_uiThreadId, &gui));
  ASSERT_EQ(gui.hwndFocus, Item(IDOK));
  ::PostMessageW(gui.hwndFocus, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  ::PostMessageW(gui.hwndFocus, WM_KEYUP, VK_RETURN, 0xC01C0001);
  EXPECT_TRUE(WaitFor([this] { return !::IsWindow(m_hWnd); })) << "Enter did not end the dialog";
  Close();
  EXPECT_EQ(m_result.load(), IDOK);
  EXPECT_TRUE(Opened().empty());
}

TEST_F(AboutDialog, SpaceAndEnterDoNotFollowAFocusedLink) {
  struct Key { UINT message; WPARAM key; LPARAM flags; };
  const Key keys[] = {{WM_KEYDOWN, VK_SPACE, 0x00390001}, {WM_CHAR, L' ', 0x00390001},
                      {WM_KEYUP, VK_SPACE, 0xC0390001}, {WM_KEYDOWN, VK_RETURN, 0x001C0001},
                      {WM_CHAR, L'\r', 0x001C0001}, {WM_KEYUP, VK_RETURN, 0xC01C0001}};
  for (int id : kLinkIds) {
    HWND link = Item(id);
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(link), TRUE);
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof(gui);
    ASSERT_TRUE(::GetGUIThreadInfo(m_uiThreadId, &gui));
    ASSERT_EQ(gui.hwndFocus, link) << id;
    // Posted, so they take the dialog's own message loop, as typed keys do.
    for (const Key& k : keys) ::PostMessageW(link, k.message, k.key, k.flags);
    Settle();
    EXPECT_TRUE(::IsWindow(m_hWnd)) << id << ": Enter closed the dialog";
    EXPECT_FALSE(Link(id).IsVisited()) << id;
  }
  EXPECT_TRUE(Opened().empty());

  // The same keys do reach the dialog: Enter on OK ends it.
  HWND ok = Item(IDOK);
  ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ok), TRUE);
  ::PostMessageW(ok, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  ::PostMessageW(ok, WM_KEYUP, VK_RETURN, 0xC01C0001);
  EXPECT_TRUE(WaitFor([this] { return !::IsWindow(m_hWnd); })) << "Enter on OK did not end the dialog";
  Close();
  EXPECT_EQ(m_result.load(), IDOK);
}

TEST_F(AboutDialog, TransparentLabelChangedSeveralTimesLeavesNoTrace) {
  HWND label = Item(IDC_ABOUT_NOTICE);
  RECT r;
  ::GetWindowRect(label, &r);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  wchar_t original[256] = {};
  ::GetWindowTextW(label, original, 256);

  const Capture before = CaptureClient(m_hWnd, r);
  // The label is drawn over the skin: most of its rectangle is the skin's pale body.
  EXPECT_GT(before.Count(RGB(0xf3, 0xf6, 0xf9)), before.width * before.height / 2);

  const wchar_t* texts[] = {L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", L"#### #### #### #### ####",
                            L"Mm", original};
  Capture changed;
  for (const wchar_t* text : texts) {
    ::SendMessageW(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    Settle();
    if (text == texts[0]) changed = CaptureClient(m_hWnd, r);
  }
  EXPECT_FALSE(changed == before) << "the capture does not see the label's text";
  const Capture after = CaptureClient(m_hWnd, r);
  int differing = 0;
  for (size_t i = 0; i < after.pixels.size() && i < before.pixels.size(); ++i)
    differing += after.pixels[i] != before.pixels[i];
  EXPECT_EQ(differing, 0) << "pixels left over from earlier texts";
}

TEST_F(AboutDialog, Screenshot) {
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  const Capture shot = CaptureScreenRect(r);
  ASSERT_TRUE(SaveArtifact(shot, L"about-dialog.bmp"));
  // The skin fills the client area: its pale body and the notice's dark text are there.
  EXPECT_GT(shot.Count(RGB(0xf3, 0xf6, 0xf9)), shot.width * shot.height / 4);
}

}  // namespace
