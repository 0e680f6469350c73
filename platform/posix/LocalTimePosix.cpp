/*
 * Splits the current time into local calendar fields, turning tm's years since 1900 and zero-based
 * months into ordinary numbers.
 */
#include <ctime>

#include "platform/LocalTime.h"

LocalDateTime GetLocalDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm parts {};
  localtime_r(&now, &parts);
  LocalDateTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  return t;
}
