#include "export/SavingControl.h"

static ISavingControl* s_control = nullptr;

ScopedSavingControl::ScopedSavingControl(ISavingControl* control) : m_previous(s_control) { s_control = control; }
ScopedSavingControl::~ScopedSavingControl() { s_control = m_previous; }

void SavingSafePoint() {
  if (s_control && !s_control->SafePoint()) throw CSavingEnded{};
}

void CSavingGate::Hold() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_held = true;
}

void CSavingGate::Release() {
  {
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

bool CSavingGate::SafePoint() {
  std::unique_lock<std::mutex> guard(m_lock);
  m_waiting = true;
  m_changed.wait(guard, [this] { return !m_held || m_ended; });
  m_waiting = false;
  return !m_ended;
}
