// Helpers of the in-process GUI tests: pumping this thread's messages for a while or until a condition.
#pragma once

#include <windows.h>

#include "framework/win/WinApp.h"

// Dispatches messages for ms milliseconds.
inline void PumpFor(DWORD ms) {
  DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < ms) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    PumpWaitingMessages();
  }
}

// Dispatches messages until done() or timeoutMs; returns done().
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs = 5000) {
  DWORD start = ::GetTickCount();
  while (!done() && ::GetTickCount() - start < timeoutMs) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    PumpWaitingMessages();
  }
  return done();
}
