/*
 * Copies the system's local time field by field; SYSTEMTIME already holds full years and 1-based
 * months.
 */
#include <windows.h>

#include "platform/LocalTime.h"

LocalDateTime GetLocalDateTime() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  LocalDateTime t;
  t.year = st.wYear;
  t.month = st.wMonth;
  t.day = st.wDay;
  t.hour = st.wHour;
  t.minute = st.wMinute;
  t.second = st.wSecond;
  return t;
}
