/*
 * Lets one thread hold, release or end another, which obeys only where it calls a safe point. The
 * requests are flags under one mutex; the worker finds its control through a thread-local pointer,
 * and without one a safe point does nothing. An end arrives as a thrown CWorkerEnded that unwinds
 * the worker.
 */
#include "framework/WorkerControl.h"

#include "platform/Pause.h"

namespace {
thread_local CWorkerControl* t_control = nullptr;
}

void CWorkerControl::RequestHold() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_holdRequested = true;
}

void CWorkerControl::Release() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdRequested = false;
  }
  m_wake.notify_all();
}

void CWorkerControl::RequestEnd() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_endRequested = true;
  }
  m_wake.notify_all();
}

bool CWorkerControl::IsHeld() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_held;
}

bool CWorkerControl::IsRequested() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_holdRequested || m_endRequested;
}

void CWorkerControl::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_holdRequested = m_endRequested = m_held = false;
}

void CWorkerControl::SafePoint() {
  std::unique_lock<std::mutex> lock(m_mutex);
  // An end request outranks a hold: it skips the wait or breaks it off.
  if (m_holdRequested && !m_endRequested) {
    m_held = true;
    m_wake.wait(lock, [this] { return !m_holdRequested || m_endRequested; });
    m_held = false;
  }
  if (m_endRequested) throw CWorkerEnded{};
}

void SetCurrentWorkerControl(CWorkerControl* control) { t_control = control; }
CWorkerControl* CurrentWorkerControl() { return t_control; }

void WorkerSafePoint() {
  if (t_control) t_control->SafePoint();
}

void PauseAtSafePoints(unsigned milliseconds) {
  // Pausing in short steps lets a request be met within about one step, not after the whole pause.
  for (unsigned left = milliseconds; left > 0;) {
    WorkerSafePoint();
    const unsigned step = left < kPacingStepMs ? left : kPacingStepMs;
    Pause(step);
    left -= step;
  }
  WorkerSafePoint();
}
