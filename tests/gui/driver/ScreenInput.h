// The mouse as the user moves it, for the driver: real input events (SendInput) at screen points, so
// that the program sees hit tests, capture, hot tracking and tooltips as with a hand on the mouse.
#pragma once

#include <windows.h>

// Moves the pointer to a screen point and waits a moment for the program to follow.
void MouseTo(POINT screen);
void MouseButton(bool down);
// Presses the left button at `from`, moves in steps to `to` and releases it there.
void Drag(POINT from, POINT to);
