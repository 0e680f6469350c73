// Text of the floating-point types. Exact values keep their familiar forms (whole numbers of float
// without a fraction, otherwise six digits after the point); a value that form would change gets the
// shortest text that reads back to the same number, so saving a table never alters a stored number.
#pragma once

#include "framework/String.h"

// real, or a 4-byte float: "%f" of the value, or the shortest text of up to 9 significant digits
// that reads back to the same single-precision value.
CString FormatRealText(float value);
// 8-byte float: a whole number within the signed 32-bit range as an integer, zero as "0", otherwise
// "%f"; or the shortest text of up to 17 significant digits where that would not read back exactly.
CString FormatFloatText(double value);
