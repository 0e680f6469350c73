// Text forms of the stored date and time types. Each reads exactly the bytes its comment names (the
// caller has checked they are there) and gives an empty text for a value outside the calendar
// (0001-01-01 to 9999-12-31) or a time of day past midnight, which only damage produces.
#pragma once

#include <cstdint>

#include "framework/String.h"

// datetime, 8 bytes: unsigned ticks of 1/300 s since midnight, then signed days since 1900-01-01.
// "mm/dd/yyyy h:mm:ss", and ".fff" (milliseconds, as the server shows them) when the value has a
// fraction of a second, so that a saved value keeps it.
CString FormatDatetime(const uint8_t* bytes);
// smalldatetime, 4 bytes: unsigned minutes since midnight, then unsigned days since 1900-01-01.
// Same form as datetime, seconds always 00.
CString FormatSmallDatetime(const uint8_t* bytes);

// Bytes of the time part of time(n), datetime2(n) and datetimeoffset(n): 3, 4 or 5; 0 when the scale
// is above 7.
int TimeByteCount(uint8_t scale);
// date, 3 bytes: unsigned days since 0001-01-01. "yyyy-mm-dd".
CString FormatDate(const uint8_t* bytes);
// time(n), TimeByteCount(n) bytes: units of 10^-n s since midnight. "hh:mm:ss" and n fraction digits.
CString FormatTime(const uint8_t* bytes, uint8_t scale);
// datetime2(n): the time part, then the 3-byte date. "yyyy-mm-dd hh:mm:ss" and n fraction digits.
CString FormatDatetime2(const uint8_t* bytes, uint8_t scale);
// datetimeoffset(n): a datetime2(n) in UTC, then the signed 16-bit offset in minutes. Written as the
// local time with its offset, "yyyy-mm-dd hh:mm:ss[.f] +hh:mm", which reads back to the same instant.
CString FormatDatetimeOffset(const uint8_t* bytes, uint8_t scale);
