/*
 * Runs a procedure on its own thread and lets the owner hold, release or end it through m_control.
 * Entry makes that control current for the new thread before calling the procedure, and catches
 * CWorkerEnded, which unwinds the procedure when the worker is ended. Hold and EndAndWait share
 * WaitPumping, which also returns if the thread finishes by itself.
 */
#include "framework/win/WorkerThread.h"

#include <process.h>

#include "framework/win/WinApp.h"

CWorkerThread::~CWorkerThread() {
  if (IsRunning()) {
    m_control.RequestEnd();
    ::WaitForSingleObject(m_thread, INFINITE);
  }
  if (m_thread) ::CloseHandle(m_thread);
}

bool CWorkerThread::Start(Procedure proc, void* param, std::atomic<CWorkerThread*>* reference) {
  if (IsRunning() || !proc) return false;
  // The earlier thread has ended by now, so its handle can be closed and the control reset for the
  // next run.
  if (m_thread) ::CloseHandle(m_thread);
  m_thread = nullptr;
  m_control.Reset();
  m_proc = proc;
  m_param = param;
  m_reference = reference;
  m_wasEnded = false;
  if (reference) *reference = this;  // set before the worker can end and clear it
  uintptr_t handle = _beginthreadex(nullptr, 0, &CWorkerThread::Entry, this, 0, nullptr);
  if (handle == 0) {
    if (reference) *reference = nullptr;
    return false;
  }
  m_thread = reinterpret_cast<HANDLE>(handle);
  return true;
}

unsigned __stdcall CWorkerThread::Entry(void* self) {
  auto* worker = static_cast<CWorkerThread*>(self);
  SetCurrentWorkerControl(&worker->m_control);
  unsigned result = 0;
  try {
    result = worker->m_proc(worker->m_param);
  } catch (const CWorkerEnded&) {
    worker->m_wasEnded = true;
    result = 0;
  }
  SetCurrentWorkerControl(nullptr);
  if (worker->m_reference) *worker->m_reference = nullptr;
  return result;
}

bool CWorkerThread::IsRunning() const {
  // A wait of 0 ms only polls: a thread handle becomes signalled when the thread ends, so a
  // timeout means it still runs.
  return m_thread && ::WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
}

DWORD CWorkerThread::ExitCode() const {
  DWORD code = 0;
  if (m_thread) ::GetExitCodeThread(m_thread, &code);
  return code;
}

template <class Done>
void CWorkerThread::WaitPumping(Done done) {
  while (IsRunning() && !done()) {
    // Wake for the thread's end, for any message, or every 10 ms to look at done() again.
    ::MsgWaitForMultipleObjects(1, &m_thread, FALSE, 10, QS_ALLINPUT);
    PumpWaitingMessages();
  }
}

void CWorkerThread::Hold() {
  if (!IsRunning()) return;
  m_control.RequestHold();
  WaitPumping([this] { return m_control.IsHeld(); });
}

void CWorkerThread::Release() { m_control.Release(); }

void CWorkerThread::EndAndWait() {
  if (!IsRunning()) return;
  m_control.RequestEnd();
  // The condition is never true, so only the thread's end leaves the loop.
  WaitPumping([] { return false; });
}
