// CWinApp: the one application object. RunApplication (called from wWinMain) runs InitInstance and then
// the message loop; whenever the queue is empty after other messages, OnIdle lets the main frame update
// its command states and status text.
#pragma once

#include <windows.h>

#include "framework/String.h"

class CWnd;

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Start-up; TRUE runs the message loop, FALSE ends the program.
  virtual BOOL InitInstance() { return TRUE; }
  // The message loop; returns the exit code of WM_QUIT.
  virtual int Run();
  // Idle work: the main frame's command states. FALSE: no more idle work until the next message.
  virtual BOOL OnIdle(LONG count);
  // Accelerators of the main frame; TRUE when the message was consumed.
  virtual BOOL PreTranslateMessage(MSG* msg);

  CWnd* m_pMainWnd = nullptr;  // owned by its window
  CString m_appName;           // caption of the program's message boxes
};

// The application object (null before it is built).
CWinApp* TheApp();
// The body of wWinMain: InitInstance, then Run or exit code 0.
int RunApplication();
// Dispatches every message waiting in this thread's queue (and the messages sent from other threads);
// false when WM_QUIT was seen, which is then posted again for the main loop.
bool PumpWaitingMessages();
