// Date arithmetic on day numbers counted from 0001-01-01 (proleptic Gregorian), as the server stores
// the newer date types; datetime and smalldatetime count from 1900-01-01, day 693595 of that scale.
#include "reader/DateTimeText.h"

#include "reader/Bytes.h"
#include "reader/DigitText.h"

namespace {

constexpr int64_t kLastDay = 3652058;           // 9999-12-31
constexpr int64_t kDaysBefore1900 = 693595;     // 1900-01-01
constexpr int64_t kSecondsPerDay = 86400;

struct CivilDate {
  int year = 1, month = 1, day = 1;
};

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Day number (0 = 0001-01-01) to a calendar date; false outside 0001-01-01 .. 9999-12-31.
bool CivilFromDayNumber(int64_t dayNumber, CivilDate* date) {
  if (dayNumber < 0 || dayNumber > kLastDay) return false;
  // Shift to days since 0000-03-01 so that leap days end each year, then split into 400-year eras.
  const int64_t z = dayNumber + 306;
  const int64_t era = z / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // 0 = March
  date->day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  date->month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  date->year = static_cast<int>(yearOfEra + era * 400 + (date->month <= 2 ? 1 : 0));
  return true;
}

uint64_t ReadUnsigned(const uint8_t* bytes, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

uint64_t PowerOfTen(int n) {
  uint64_t value = 1;
  while (n-- > 0) value *= 10;
  return value;
}

// The texts below are at most "mm/dd/yyyy hh:mm:ss.fffffff +hh:mm" long; every field is in range.
constexpr int kTextRoom = 64;

// "mm/dd/yyyy h:mm:ss" for a day number of the 0001 scale and a second of that day, at out; returns
// the end, or null outside the calendar.
char* WriteUsDateTime(char* out, int64_t dayNumber, int64_t secondOfDay) {
  CivilDate date;
  if (!CivilFromDayNumber(dayNumber, &date)) return nullptr;
  out = WritePadded(out, static_cast<uint64_t>(date.month), 2);
  *out++ = '/';
  out = WritePadded(out, static_cast<uint64_t>(date.day), 2);
  *out++ = '/';
  out = WritePadded(out, static_cast<uint64_t>(date.year), 4);
  *out++ = ' ';
  out = WriteDecimal(out, static_cast<int>(secondOfDay / 3600));
  *out++ = ':';
  out = WritePadded(out, static_cast<uint64_t>(secondOfDay / 60 % 60), 2);
  *out++ = ':';
  return WritePadded(out, static_cast<uint64_t>(secondOfDay % 60), 2);
}

CString UsDateTimeText(int64_t dayNumber, int64_t secondOfDay) {
  char text[kTextRoom];
  char* end = WriteUsDateTime(text, dayNumber, secondOfDay);
  return end ? AsciiText(text, end) : CString();
}

// "hh:mm:ss" and, for a scale above 0, the fraction with that many digits.
char* WriteIsoTime(char* out, uint64_t units, int scale) {
  const uint64_t perSecond = PowerOfTen(scale);
  const uint64_t seconds = units / perSecond;
  out = WritePadded(out, seconds / 3600, 2);
  *out++ = ':';
  out = WritePadded(out, seconds / 60 % 60, 2);
  *out++ = ':';
  out = WritePadded(out, seconds % 60, 2);
  if (scale > 0) {
    *out++ = '.';
    out = WritePadded(out, units % perSecond, scale);
  }
  return out;
}

CString IsoTimeText(uint64_t units, int scale) {
  char text[kTextRoom];
  return AsciiText(text, WriteIsoTime(text, units, scale));
}

// "yyyy-mm-dd" at out; returns the end, or null outside the calendar.
char* WriteIsoDate(char* out, int64_t dayNumber) {
  CivilDate date;
  if (!CivilFromDayNumber(dayNumber, &date)) return nullptr;
  out = WritePadded(out, static_cast<uint64_t>(date.year), 4);
  *out++ = '-';
  out = WritePadded(out, static_cast<uint64_t>(date.month), 2);
  *out++ = '-';
  return WritePadded(out, static_cast<uint64_t>(date.day), 2);
}

CString IsoDateText(int64_t dayNumber) {
  char text[kTextRoom];
  char* end = WriteIsoDate(text, dayNumber);
  return end ? AsciiText(text, end) : CString();
}

// A point in time as a day number and units of 10^-scale s since that day's midnight.
struct DayAndTime {
  int64_t dayNumber = 0;
  uint64_t units = 0;
};

// Reads the time part and the date of datetime2/datetimeoffset; false for a time past midnight.
bool ReadDayAndTime(const uint8_t* bytes, uint8_t scale, DayAndTime* value) {
  const int timeBytes = TimeByteCount(scale);
  value->units = ReadUnsigned(bytes, timeBytes);
  value->dayNumber = static_cast<int64_t>(ReadUnsigned(bytes + timeBytes, 3));
  return value->units < kSecondsPerDay * PowerOfTen(scale);
}

// "yyyy-mm-dd hh:mm:ss[.f]" at out; returns the end, or null outside the calendar.
char* WriteIsoDateTime(char* out, const DayAndTime& value, uint8_t scale) {
  out = WriteIsoDate(out, value.dayNumber);
  if (!out) return nullptr;
  *out++ = ' ';
  return WriteIsoTime(out, value.units, scale);
}

}  // namespace

CString FormatDatetime(const uint8_t* bytes) {
  const uint32_t ticks = ReadU32(bytes);
  const int32_t days = ReadI32(bytes + 4);
  // Whole seconds come from hundredths (ticks / 3), so a tick count past midnight carries into the day.
  const int64_t hundredths = static_cast<int64_t>(days) * 8640000 + ticks / 3;
  const int64_t day = FloorDiv(hundredths, 8640000);
  const int64_t secondOfDay = (hundredths - day * 8640000) / 100;
  char text[kTextRoom];
  char* end = WriteUsDateTime(text, kDaysBefore1900 + day, secondOfDay);
  if (!end) return CString();
  const uint32_t tickOfSecond = ticks % 300;
  if (tickOfSecond != 0) {
    // Ticks of 1/300 s rounded to milliseconds: .003, .007, .010, ... read back to the same tick.
    *end++ = '.';
    end = WritePadded(end, (tickOfSecond * 10 + 1) / 3, 3);
  }
  return AsciiText(text, end);
}

CString FormatSmallDatetime(const uint8_t* bytes) {
  const int64_t minutes = static_cast<int64_t>(ReadU16(bytes + 2)) * 1440 + ReadU16(bytes);
  return UsDateTimeText(kDaysBefore1900 + minutes / 1440, minutes % 1440 * 60);
}

int TimeByteCount(uint8_t scale) {
  if (scale <= 2) return 3;
  if (scale <= 4) return 4;
  if (scale <= 7) return 5;
  return 0;
}

CString FormatDate(const uint8_t* bytes) { return IsoDateText(static_cast<int64_t>(ReadUnsigned(bytes, 3))); }

CString FormatTime(const uint8_t* bytes, uint8_t scale) {
  const int timeBytes = TimeByteCount(scale);
  if (timeBytes == 0) return CString();
  const uint64_t units = ReadUnsigned(bytes, timeBytes);
  if (units >= kSecondsPerDay * PowerOfTen(scale)) return CString();
  return IsoTimeText(units, scale);
}

CString FormatDatetime2(const uint8_t* bytes, uint8_t scale) {
  DayAndTime value;
  if (TimeByteCount(scale) == 0 || !ReadDayAndTime(bytes, scale, &value)) return CString();
  char text[kTextRoom];
  char* end = WriteIsoDateTime(text, value, scale);
  return end ? AsciiText(text, end) : CString();
}

CString FormatDatetimeOffset(const uint8_t* bytes, uint8_t scale) {
  const int timeBytes = TimeByteCount(scale);
  DayAndTime utc;
  if (timeBytes == 0 || !ReadDayAndTime(bytes, scale, &utc)) return CString();
  const int offsetMinutes = ReadI16(bytes + timeBytes + 3);
  if (offsetMinutes < -14 * 60 || offsetMinutes > 14 * 60) return CString();  // beyond any time zone

  // Local time = UTC + offset, carried across midnight in either direction.
  const int64_t unitsPerDay = static_cast<int64_t>(kSecondsPerDay * PowerOfTen(scale));
  const int64_t shifted = static_cast<int64_t>(utc.units) + offsetMinutes * 60 * static_cast<int64_t>(PowerOfTen(scale));
  DayAndTime local;
  const int64_t dayShift = FloorDiv(shifted, unitsPerDay);
  local.dayNumber = utc.dayNumber + dayShift;
  local.units = static_cast<uint64_t>(shifted - dayShift * unitsPerDay);
  char text[kTextRoom];
  char* end = WriteIsoDateTime(text, local, scale);
  if (!end) return CString();
  const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  *end++ = ' ';
  *end++ = offsetMinutes < 0 ? '-' : '+';
  end = WritePadded(end, static_cast<uint64_t>(magnitude / 60), 2);
  *end++ = ':';
  end = WritePadded(end, static_cast<uint64_t>(magnitude % 60), 2);
  return AsciiText(text, end);
}
