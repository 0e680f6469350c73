/*
 * Turns screen points into injected mouse events and pauses 60 ms after each, so a drag reaches
 * the program as separate steps.
 */
#include "tests/gui/driver/ScreenInput.h"

namespace {
void Send(DWORD flags, POINT screen) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
  // Absolute input runs from 0 to 65535 across the primary screen: at width 1920, x = 1919 gives
  // 65535. The 64-bit factor keeps the product from overflowing.
  input.mi.dx = static_cast<LONG>((screen.x * 65535LL) / (width > 1 ? width - 1 : 1));
  input.mi.dy = static_cast<LONG>((screen.y * 65535LL) / (height > 1 ? height - 1 : 1));
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &input, sizeof(input));
}

POINT Cursor() {
  POINT at;
  ::GetCursorPos(&at);
  return at;
}
}  // namespace

void MouseTo(POINT screen) {
  Send(MOUSEEVENTF_MOVE, screen);
  ::Sleep(60);
}

void MouseButton(bool down) {
  Send(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, Cursor());
  ::Sleep(60);
}

void Drag(POINT from, POINT to) {
  MouseTo(from);
  MouseButton(true);
  const int steps = 6;
  for (int i = 1; i <= steps; ++i)
    MouseTo(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  MouseButton(false);
}
