// Modal dialogs from templates with their controls bound, and message boxes with the program's caption.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/win/Button.h"
#include "framework/win/Dialog.h"
#include "framework/win/MessageBox.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

// Dialog 156 (an OK and a Cancel button): binds both, then presses the one the test asks for.
class PressingDialog : public CDialog {
 public:
  explicit PressingDialog(int press) : CDialog(IDD_TEMP, static_cast<HWND>(nullptr)), m_press(press) {}
  CButton m_ok, m_cancel;
  bool m_initialised = false;
  int m_okIdWhileOpen = 0;

 protected:
  void DoDataExchange() override {
    BindControl(m_hWnd, IDOK, m_ok);
    BindControl(m_hWnd, IDCANCEL, m_cancel);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_initialised = true;
    m_okIdWhileOpen = m_ok.GetDlgCtrlID();
    // Pressed later, from the dialog's own message loop.
    (m_press == IDOK ? m_ok : m_cancel).PostMessage(BM_CLICK);
    return TRUE;
  }

 private:
  int m_press;
};

TEST(Dialog, ModalDialogBindsItsControlsAndEndsWithTheButtonPressed) {
  for (int press : {IDOK, IDCANCEL}) {
    PressingDialog dialog(press);
    EXPECT_EQ(dialog.DoModal(), press);
    EXPECT_TRUE(dialog.m_initialised);
    EXPECT_EQ(dialog.m_okIdWhileOpen, IDOK);
    // The dialog's window is gone and the bound wrappers let go of their controls.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_ok.m_hWnd, nullptr);
  }
}

// A window centred on its owner: the same centre, unless that would put it outside the work area.
TEST(Dialog, CenterWindowPutsTheWindowOnItsOwnersCentreInsideTheWorkArea) {
  RECT work;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    RECT owner;
    const char* what;
  };
  const Case cases[] = {{{120, 90, 820, 590}, "owner in the middle"},
                        {{work.right - 150, work.top + 20, work.right + 450, work.top + 420}, "owner past the right edge"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, c.owner.left, c.owner.top,
                                   c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, nullptr, nullptr, nullptr, nullptr);
    HWND owned = ::CreateWindowExW(0, L"STATIC", L"owned", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, owner, nullptr, nullptr, nullptr);
    CWnd window;
    window.Attach(owned);
    window.CenterWindow();
    RECT r;
    ::GetWindowRect(owned, &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    const int centreX = (c.owner.left + c.owner.right) / 2, centreY = (c.owner.top + c.owner.bottom) / 2;
    EXPECT_EQ((r.top + r.bottom) / 2, centreY);
    if (c.owner.right <= work.right) EXPECT_EQ((r.left + r.right) / 2, centreX);
    else EXPECT_EQ(r.right, work.right);  // pushed back inside
    window.Detach();
    ::DestroyWindow(owned);
    ::DestroyWindow(owner);
  }
}

TEST(Dialog, MissingTemplateFails) {
  CDialog dialog(4242, static_cast<HWND>(nullptr));
  EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(MessageBox, CaptionIsTheApplicationsNameAndTheAnswerComesBack) {
  CWinApp app;
  app.m_appName = CString("Velrano for Sql Server");
  std::atomic<bool> found{false};
  std::wstring text;
  // Answers the box from another thread, as a user would.
  std::thread answer([&] {
    for (int i = 0; i < 200 && !found; ++i) {
      if (HWND box = ::FindWindowW(L"#32770", L"Velrano for Sql Server")) {
        wchar_t buffer[256] = {};
        ::GetDlgItemTextW(box, 0xFFFF, buffer, 256);
        text = buffer;
        found = true;
        ::PostMessageW(box, WM_COMMAND, IDNO, 0);
      }
      ::Sleep(25);
    }
  });
  int result = ShowMessageBox(CString(" Do you want to exit."), MB_YESNO | MB_ICONQUESTION);
  answer.join();
  EXPECT_TRUE(found);
  EXPECT_EQ(text, L" Do you want to exit.");
  EXPECT_EQ(result, IDNO);
}

}  // namespace
