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
