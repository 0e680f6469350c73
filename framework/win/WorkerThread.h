// CWorkerThread: a worker thread that its owner (the user-interface thread) can hold at a safe point,
// let go, or end at a safe point and wait for. The worker obeys only inside WorkerSafePoint()
// (framework/WorkerControl.h), so it is never stopped in the middle of a list, a file line or a control
// change. While the owner waits it keeps dispatching its messages, so a worker blocked in a SendMessage
// to a window of the owner's thread still gets its answer.
#pragma once

#include <atomic>

#include <windows.h>

#include "framework/WorkerControl.h"

class CWorkerThread {
 public:
  using Procedure = unsigned (*)(void* param);

  CWorkerThread() = default;
  // Ends a worker that still runs (waiting without dispatching messages).
  ~CWorkerThread();
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;

  // Starts proc(param) on a new thread at normal priority with the default stack. If reference is
  // given it is set to this object before the thread runs and cleared by the thread as it ends (also
  // when it was ended). False when a worker of this object still runs or no thread could be made.
  bool Start(Procedure proc, void* param, std::atomic<CWorkerThread*>* reference = nullptr);
  bool IsRunning() const;
  // Holds the worker at its next safe point; returns once it is held or has ended.
  void Hold();
  // Lets a held worker go on.
  void Release();
  // Ends the worker at its next safe point (also a held one) and returns once it has ended.
  void EndAndWait();
  // The procedure's result; 0 for a worker that was ended; STILL_ACTIVE while it runs.
  DWORD ExitCode() const;
  bool WasEnded() const { return m_wasEnded; }

 private:
  static unsigned __stdcall Entry(void* self);
  // Waits until done() or the thread has ended, dispatching this thread's messages.
  template <class Done>
  void WaitPumping(Done done);

  CWorkerControl m_control;
  HANDLE m_thread = nullptr;
  Procedure m_proc = nullptr;
  void* m_param = nullptr;
  std::atomic<CWorkerThread*>* m_reference = nullptr;
  std::atomic<bool> m_wasEnded{false};
};
