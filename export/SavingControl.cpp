/*
 * Lets a running saving be held, resumed or ended from outside, but only at its safe points.
 * Writers call SavingSafePoint, which asks the installed control; CSavingGate blocks there while
 * held, and an ended saving unwinds through CSavingEnded.
 */
#include "export/SavingControl.h"

static ISavingControl* s_control = nullptr;
static IPendingOutput* s_pending = nullptr;

// The previous control comes back on destruction, so scopes can nest.
ScopedSavingControl::ScopedSavingControl(ISavingControl* control) : m_previous(s_control) { s_control = control; }
ScopedSavingControl::~ScopedSavingControl() { s_control = m_previous; }

ScopedPendingOutput::ScopedPendingOutput(IPendingOutput* pending) : m_previous(s_pending) { s_pending = pending; }
ScopedPendingOutput::~ScopedPendingOutput() { s_pending = m_previous; }

void SavingSafePoint() {
  if (!s_control) return;
  // Pending output is written first, since the next call may block for long or end the saving.
  if (s_pending && s_control->MayStop()) s_pending->WriteOut();
  if (!s_control->SafePoint()) throw CSavingEnded{};
}

void CSavingGate::Hold() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_held = true;
}

void CSavingGate::Release() {
  {
    // The inner scope frees the lock before notifying, so the woken thread can take it at once.
    std::lock_guard<std::mutex> guard(m_lock);
    m_held = false;
  }
  m_changed.notify_all();
}

void CSavingGate::End() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_ended = true;
  }
  m_changed.notify_all();
}

bool CSavingGate::IsWaiting() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_waiting;
}

bool CSavingGate::MayStop() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_held || m_ended;
}

bool CSavingGate::SafePoint() {
  std::unique_lock<std::mutex> guard(m_lock);
  m_waiting = true;
  // Waiting releases the lock, so Release and End can get in; End wakes a held saving too.
  m_changed.wait(guard, [this] { return !m_held || m_ended; });
  m_waiting = false;
  return !m_ended;
}
