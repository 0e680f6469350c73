/*
 * Runs the message loop: a message is offered to PreTranslateMessage for accelerators before it is
 * dispatched, and once the queue is empty OnIdle refreshes the main frame's command states.
 * RunApplication finds the application object through the pointer set by the CWinApp constructor,
 * so that object must exist before the call. PumpWaitingMessages translates and dispatches in the
 * same way for code that waits elsewhere, but does no idle work.
 */
#include "framework/win/WinApp.h"

#include "framework/win/FrameWnd.h"

namespace {
CWinApp* g_theApp = nullptr;

// Messages that are no reason to refresh the command states.
bool IsIdleMessage(const MSG& msg) {
  return msg.message != WM_PAINT && msg.message != 0x0118 /* the system's caret timer */;
}
}  // namespace

CWinApp::CWinApp() { g_theApp = this; }
CWinApp::~CWinApp() {
  if (g_theApp == this) g_theApp = nullptr;
}
CWinApp* TheApp() { return g_theApp; }

BOOL CWinApp::OnIdle(LONG) {
  if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) {
    if (frame->m_hWnd) frame->UpdateCommandStates();
  }
  return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
  if (!frame || !frame->m_hWnd || !frame->AcceleratorTable()) return FALSE;
  return ::TranslateAcceleratorW(frame->m_hWnd, frame->AcceleratorTable(), msg) != 0;
}

int CWinApp::Run() {
  MSG msg;
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    // PM_NOREMOVE only looks, so the message stays queued for GetMessage, which blocks once the
    // idle work is done.
    while (idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    if (!PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (IsIdleMessage(msg)) {
      idle = true;
      idleCount = 0;
    }
  }
  return static_cast<int>(msg.wParam);
}

int RunApplication() {
  CWinApp* app = TheApp();
  if (!app || !app->InitInstance()) return 0;
  return app->Run();
}

bool PumpWaitingMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    CWinApp* app = TheApp();
    if (!app || !app->PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return true;
}
