// The local calendar date and time of the machine, as the output folder's name needs it.
#pragma once

struct LocalDateTime {
  int year = 0;    // e.g. 2026
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;
  int second = 0;
};

LocalDateTime GetLocalDateTime();
