/*
 * Sleeps the calling thread unless pacing is off; the flag is atomic and shared by the whole
 * process.
 */
#include "platform/Pause.h"

#include <atomic>
#include <chrono>
#include <thread>

static std::atomic<bool> s_pacing{true};

void Pause(unsigned milliseconds) {
  if (s_pacing.load() && milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetPacing(bool on) { s_pacing.store(on); }
bool IsPacing() { return s_pacing.load(); }
