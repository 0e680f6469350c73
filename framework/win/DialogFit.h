// A dialog's template is laid out in dialog units, its pictures in pixels, and its labels in whatever
// font the system gives: with some fonts a label wraps and loses its second line, and a picture drawn
// at its own size leaves the client's right part bare. These fit them to the font in use.
#pragma once

#include <windows.h>

// Widens (and if need be heightens) control so that its text shows on one line with its own font;
// never narrows it. Returns the control's right edge in its parent's client coordinates.
int WidenToText(HWND control);
// Moves control's left edge to `left` (parent client coordinates) when it lies further left, keeping its
// right edge: room for a widened label before it.
void StartAtLeast(HWND control, int left);
// When the dialog's client area is larger than the bitmap of the SS_BITMAP static picture, gives the
// picture a bitmap of the client's size: the original at the top left, its last column and last row
// drawn on to the edges, so that bands and backgrounds reach them. Returns that bitmap, which the caller
// deletes after the dialog has gone; null when nothing was changed.
HBITMAP ExtendPictureToClient(HWND dialog, HWND picture);
